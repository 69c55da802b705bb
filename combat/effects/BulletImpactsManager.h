#pragma once
// Places impact effects by surface material. One per level scene; the latest live one answers. An effect
// whose time is up is switched off and placed again for a later hit, so a fight builds no new ones once
// each kind has as many as are ever seen at once.
#include <vector>

#include "combat/effects/ImpactFxSO.h"
#include "platform/physics/Physics.h"

class BulletImpactsManager : public SceneComponent {
public:
    static inline Ref<BulletImpactsManager> Instance;
    AssetRef<ImpactFxSO> Impacts;

    // Effects built switched off when the level starts, per kind the asset names: a fight's usual hits find
    // them ready instead of building their own.
    int PrebuiltPerKind = 8;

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
    struct Pool {
        const ObjectTemplate* kind;
        std::vector<Ref<SceneObject>> effects;
    };
    std::vector<Pool> _pools;
    Pool& PoolOf(const ObjectTemplate* kind);
    // A new effect of the kind at the pose, noted in its pool when it can come back.
    SceneObject* Build(Pool& pool, Vector3 position, Quaternion rotation);
};
