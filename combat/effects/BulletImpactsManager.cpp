/*
 * Places bullet impact effects and reuses them, with one pool per template. A hit picks its
 * template by surface material, then takes a switched-off effect from that pool, takes over the
 * oldest playing one when the pool is full, or builds a new one. Prebuild fills the pools ahead of
 * time. Effects return by switching themselves off when their life ends, so an inactive object is
 * what marks a free one.
 */
#include "combat/effects/BulletImpactsManager.h"

#include <algorithm>

#include "combat/effects/BulletImpact.h"
#include "platform/render/Rendering.h"

// The returned reference holds only until another kind is added, which may move the pools in
// memory.
BulletImpactsManager::Pool& BulletImpactsManager::PoolOf(const ObjectTemplate* kind) {
    auto pool = std::find_if(_pools.begin(), _pools.end(), [&](const Pool& p) { return p.kind == kind; });
    if (pool == _pools.end()) pool = _pools.insert(_pools.end(), Pool{kind, {}});
    // Effects destroyed elsewhere are dropped here, so callers can use the remaining objects
    // without a null check.
    std::erase_if(pool->effects, [](const Kept& h) { return !h.effect.Get(); });
    return *pool;
}

SceneObject* BulletImpactsManager::Build(Pool& pool, Vector3 position, Quaternion rotation) {
    SceneObject* o = Instantiate(*pool.kind, position, rotation);
    if (!o) return nullptr;
    // Only effects that end themselves can come back; others live and go as the template made them.
    if (auto* impact = o->GetComponent<BulletImpact>()) {
        impact->ReturnsWhenDone = true;
        pool.effects.push_back({o, ++_placements});
    }
    return o;
}

SceneObject* BulletImpactsManager::Place(Kept& held, BulletImpact& impact, Vector3 position, Quaternion rotation) {
    SceneObject* o = held.effect.Get();
    // Old particles are cleared before the move, so none left from the last hit show at the new
    // place.
    BulletImpact::ClearParticles(o->transform());
    o->transform()->SetPositionAndRotation(position, rotation);
    o->SetActive(true);
    impact.Restart();
    // The rising counter orders placements, so the lowest number marks the effect placed longest
    // ago.
    held.placed = ++_placements;
    return o;
}

SceneObject* BulletImpactsManager::InstantiateImpact(const RaycastHit& hit) {
    const ImpactFxSO* fx = Impacts.Get();
    if (!fx) return nullptr;
    const ObjectTemplate* tpl = fx->GetImpact(hit.material.get());
    if (!tpl) return nullptr;
    const Quaternion rotation = Quaternion::LookRotation(hit.normal);
    Pool& pool = PoolOf(tpl);
    Kept* oldest = nullptr;
    BulletImpact* oldestImpact = nullptr;
    for (Kept& h : pool.effects) {
        SceneObject* o = h.effect.Get();
        auto* impact = o->GetComponent<BulletImpact>();
        if (!impact) continue;
        if (!o->activeSelf()) return Place(h, *impact, hit.point, rotation);
        if (!oldest || h.placed < oldest->placed) {
            oldest = &h;
            oldestImpact = impact;
        }
    }
    // With a limit of 8 and all eight playing, the ninth hit takes over the oldest; with seven it
    // builds another. A limit of zero or less means the pool keeps growing.
    if (oldest && PrebuiltPerKind > 0 && pool.effects.size() >= static_cast<size_t>(PrebuiltPerKind))
        return Place(*oldest, *oldestImpact, hit.point, rotation);
    return Build(pool, hit.point, rotation);
}

void BulletImpactsManager::Prebuild(int perKind) {
    const ImpactFxSO* fx = Impacts.Get();
    if (!fx || perKind <= 0) return;
    auto prebuild = [&](const std::string& key) {
        const ObjectTemplate* tpl = key.empty() ? nullptr : TemplateRegistry::Find(key);
        if (!tpl) return;
        Pool* pool = &PoolOf(tpl);
        // Twice the count leaves room for effects built later without moving the list.
        pool->effects.reserve(static_cast<size_t>(perKind) * 2);
        while (pool->effects.size() < static_cast<size_t>(perKind)) {
            SceneObject* o = Build(*pool, Vector3::zero(), Quaternion::identity());
            if (!o) return;
            // Build adds only effects with a BulletImpact to the pool. Without this exit the size
            // would never grow and the loop would not end.
            if (pool->effects.empty() || pool->effects.back().effect.Get() != o) {  // a kind that does not come back
                Destroy(o);
                return;
            }
            // A life started and cut at once sizes the effect's routine list, so that its first real one
            // allocates nothing.
            if (auto* impact = o->GetComponent<BulletImpact>()) impact->Restart();
            // Switched off, it counts as free for the first hit.
            o->SetActive(false);
            for (ParticleSystem* p : o->GetComponentsInChildren<ParticleSystem>(true)) p->ReserveParticles();
        }
    };
    // The extra place is for the default effect, which is prebuilt along with the listed ones.
    _pools.reserve(fx->Impacts.size() + 1);
    prebuild(fx->DefaultFx);
    for (const auto& e : fx->Impacts) prebuild(e.Fx);
}

size_t BulletImpactsManager::Held(const ObjectTemplate* kind) const {
    for (const Pool& p : _pools)
        if (p.kind == kind) {
            size_t n = 0;
            for (const Kept& h : p.effects) n += h.effect.Get() != nullptr;
            return n;
        }
    return 0;
}
