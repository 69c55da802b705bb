#include "combat/weapons/GrenadeStock.h"

#include <algorithm>

#include "combat/weapons/PTPGrenade.h"

std::vector<GrenadeStock::Kind>& GrenadeStock::Kinds() {
    static std::vector<Kind> kinds;
    return kinds;
}

SceneObject* GrenadeStock::Take(const ObjectTemplate& kind, Vector3 position, Quaternion rotation) {
    if (!kind.IsValid()) return nullptr;
    // A template without a name cannot be told from another: built every time.
    if (kind.key().empty()) return Instantiate(kind, position, rotation);
    auto& kinds = Kinds();
    auto k = std::find_if(kinds.begin(), kinds.end(),
                          [&](const Kind& x) { return x.key == kind.key() && x.guid == kind.guid(); });
    if (k == kinds.end()) k = kinds.insert(kinds.end(), Kind{kind.key(), kind.guid(), {}});
    std::erase_if(k->entries, [](const Entry& e) {
        SceneObject* o = e.object.Get();
        if (!o) return true;
        auto* g = o->GetComponent<PTPGrenade>();
        if (e.parked && (!g || g->EffectLost())) {
            Destroy(o);  // its blast went away with something else: it can never be whole again
            return true;
        }
        return false;
    });
    for (Entry& e : k->entries) {
        if (!e.parked) continue;
        SceneObject* o = e.object.Get();
        auto* g = o->GetComponent<PTPGrenade>();
        if (!g->EffectDone()) continue;  // its last blast still plays
        e.parked = false;
        o->transform()->SetPositionAndRotation(position, rotation);
        g->Rearm();
        return o;
    }
    SceneObject* o = Instantiate(kind, position, rotation);
    if (!o) return nullptr;
    if (auto* g = o->GetComponent<PTPGrenade>(); g && g->CanComeBack()) {
        g->MarkStocked();
        k->entries.push_back({o, false});
    }
    return o;
}

void GrenadeStock::Return(SceneObject* grenade) {
    if (!grenade) return;
    for (Kind& k : Kinds())
        for (Entry& e : k.entries)
            if (!e.parked && e.object.Get() == grenade) {
                e.parked = true;
                grenade->SetActive(false);
                return;
            }
    Destroy(grenade);
}

size_t GrenadeStock::Held() {
    size_t n = 0;
    for (const Kind& k : Kinds())
        for (const Entry& e : k.entries) n += e.object.Get() != nullptr;
    return n;
}

size_t GrenadeStock::Parked() {
    size_t n = 0;
    for (const Kind& k : Kinds())
        for (const Entry& e : k.entries) n += e.parked && e.object.Get();
    return n;
}
