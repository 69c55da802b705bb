/*
 * Pools grenades per template in a static list that outlives any one object. Take hands out a
 * parked grenade or builds one, Return parks it again, and Reserve builds a parked supply ahead of
 * time. Take and Reserve go through KindOf, which first drops entries whose object is gone, so the
 * code after it can use parked objects without checking them.
 */
#include "combat/weapons/GrenadeStock.h"

#include <algorithm>

#include "combat/weapons/PTPGrenade.h"
#include "combat/weapons/ReturnPTPGrenade.h"
#include "combat/weapons/Weapon_PTPGrenade.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"

std::vector<GrenadeStock::Kind>& GrenadeStock::Kinds() {
    static std::vector<Kind> kinds;
    return kinds;
}

// The reference points into the Kinds vector, so adding another kind may invalidate it; don't hold
// it across a further KindOf call.
GrenadeStock::Kind& GrenadeStock::KindOf(const ObjectTemplate& kind) {
    auto& kinds = Kinds();
    auto k = std::find_if(kinds.begin(), kinds.end(),
                          [&](const Kind& x) { return x.key == kind.key() && x.guid == kind.guid(); });
    if (k == kinds.end()) k = kinds.insert(kinds.end(), Kind{kind.key(), kind.guid(), {}});
    std::erase_if(k->entries, [](const Entry& e) {
        SceneObject* o = e.object.Get();
        // Something else destroyed the object, so only the record is left to drop.
        if (!o) return true;
        auto* g = o->GetComponent<PTPGrenade>();
        // Only parked grenades are tested; one that is out keeps its entry while its object lives.
        if (e.parked && (!g || g->EffectLost())) {
            Destroy(o);  // its blast went away with something else: it can never be whole again
            return true;
        }
        return false;
    });
    return *k;
}

SceneObject* GrenadeStock::Build(Kind& k, const ObjectTemplate& kind, Vector3 position, Quaternion rotation) {
    SceneObject* o = Instantiate(kind, position, rotation);
    if (!o) return nullptr;
    // A grenade that cannot come back gets no entry: the caller still receives it, and Return will
    // destroy it.
    if (auto* g = o->GetComponent<PTPGrenade>(); g && g->CanComeBack()) {
        g->MarkStocked();
        k.entries.push_back({o, false});
    }
    return o;
}

SceneObject* GrenadeStock::Take(const ObjectTemplate& kind, Vector3 position, Quaternion rotation) {
    if (!kind.IsValid()) return nullptr;
    // A template without a name cannot be told from another: built every time.
    if (kind.key().empty()) return Instantiate(kind, position, rotation);
    Kind& k = KindOf(kind);
    for (Entry& e : k.entries) {
        if (!e.parked) continue;
        SceneObject* o = e.object.Get();
        // Not null here: KindOf has just removed parked entries that lost their object or their
        // PTPGrenade.
        auto* g = o->GetComponent<PTPGrenade>();
        if (!g->EffectDone()) continue;  // its last blast still plays
        // Marked as out before it is handed over, so the next Take cannot give the same grenade
        // away and Return can find it.
        e.parked = false;
        o->transform()->SetPositionAndRotation(position, rotation);
        g->Rearm();
        return o;
    }
    return Build(k, kind, position, rotation);
}

void GrenadeStock::Reserve(const ObjectTemplate& kind, size_t count) {
    if (!kind.IsValid() || kind.key().empty()) return;
    ObjectTemplate inner;
    {
        Kind& k = KindOf(kind);
        k.entries.reserve(count);
        // Marks where the new entries begin. With one held and a count of 3, first is 1, two are
        // built, and only entries 1 and 2 are switched off below; the older one may be in use.
        const size_t first = k.entries.size();
        // Grenades that are out count as held too, so this may build fewer than count parked ones.
        while (k.entries.size() < count) {
            SceneObject* o = Build(k, kind, Vector3::zero(), Quaternion::identity());
            if (!o) break;
            if (auto* r = o->GetComponent<ReturnPTPGrenade>()) inner = r->Grenade;
            // Build adds an entry only for a kind that comes back. Without this check the loop
            // would never reach count for other kinds.
            if (k.entries.empty() || k.entries.back().object.Get() != o) {  // not a kind that comes back
                Destroy(o);
                break;
            }
            k.entries.back().parked = true;
            for (ParticleSystem* p : o->GetComponentsInChildren<ParticleSystem>(true)) p->ReserveParticles();
            for (Weapon_PTPGrenade* w : o->GetComponentsInChildren<Weapon_PTPGrenade>(true)) w->Prepare();
        }
        // Once in the physics world all together before they are parked: what their colliders take there is
        // then kept for them, and a throw's switch-on finds it instead of asking for more.
        Physics::SyncTransforms();
        for (size_t i = first; i < k.entries.size(); ++i)
            if (SceneObject* o = k.entries[i].object.Get()) o->SetActive(false);
        // The build failed or the kind does not come back, so no inner grenades are reserved
        // either.
        if (k.entries.size() < count) return;
        // When enough were already held the loop built nothing, so the inner template is read from
        // an existing entry.
        if (!inner.IsValid())
            for (const Entry& e : k.entries)
                if (auto* r = e.object.Get()->GetComponent<ReturnPTPGrenade>()) {
                    inner = r->Grenade;
                    break;
                }
    }
    // Kinds() may grow below: the reference above is not used past this point.
    if (inner.IsValid() && !(inner.key() == kind.key() && inner.guid() == kind.guid())) Reserve(inner, count);
}

// Hand each grenade back once: parked entries are skipped in the search, so a second call would
// reach the Destroy at the end.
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

// Entries of destroyed grenades stay until KindOf next visits their kind, so only live objects are
// counted.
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
