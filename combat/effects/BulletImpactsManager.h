#pragma once
// Places impact effects by surface material. One per level scene; the latest live one answers. An effect
// whose time is up is switched off and placed again for a later hit; when every effect of a kind is still
// playing and the kind already holds PrebuiltPerKind, the one placed longest ago starts over at the new hit
// (its sparks and dust are long gone by then), so a fight never builds more.
#include <vector>

#include "combat/effects/ImpactFxSO.h"
#include "platform/physics/Physics.h"

class BulletImpact;

class BulletImpactsManager : public SceneComponent {
public:
    static inline Ref<BulletImpactsManager> Instance;
    AssetRef<ImpactFxSO> Impacts;

    // Effects built switched off when the level starts, per kind the asset names, and the most a kind holds:
    // room for a shotgun's charge (up to ten pellets) with soldiers' hits around it.
    int PrebuiltPerKind = 16;

    void Awake() override { Instance = this; }
    void Start() override { Prebuild(PrebuiltPerKind); }
    // Builds switched-off effects until each kind the asset names holds `perKind` (a test's hook too).
    void Prebuild(int perKind);
    // Effects of a kind kept for reuse, live or switched off (a test's view).
    size_t Held(const ObjectTemplate* kind) const;
    // The placed effect, or nullptr when the asset names none for that surface.
    SceneObject* InstantiateImpact(const RaycastHit& hit);
    // Safe from any weapon: does nothing in a scene without a manager.
    static SceneObject* Impact(const RaycastHit& hit) {
        return Instance ? Instance->InstantiateImpact(hit) : nullptr;
    }

private:
    struct Kept {
        Ref<SceneObject> effect;
        unsigned long long placed = 0;  // when it was last placed (a serial, for the oldest)
    };
    struct Pool {
        const ObjectTemplate* kind;
        std::vector<Kept> effects;
    };
    unsigned long long _placements = 0;
    std::vector<Pool> _pools;
    Pool& PoolOf(const ObjectTemplate* kind);
    // A new effect of the kind at the pose, noted in its pool when it can come back.
    SceneObject* Build(Pool& pool, Vector3 position, Quaternion rotation);
    // Puts a held effect at the hit and starts its life again.
    SceneObject* Place(Kept& held, BulletImpact& impact, Vector3 position, Quaternion rotation);
};
