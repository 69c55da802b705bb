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

    void Awake() override { Instance = this; }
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
};
