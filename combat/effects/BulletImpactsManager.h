#pragma once
// Places impact effects by surface material. One per level scene; the latest live one answers.
#include "combat/effects/ImpactFxSO.h"
#include "platform/physics/Physics.h"

class BulletImpactsManager : public SceneComponent {
public:
    static inline Ref<BulletImpactsManager> Instance;
    AssetRef<ImpactFxSO> Impacts;

    void Awake() override { Instance = this; }
    // The created effect, or nullptr when the asset names none for that surface.
    SceneObject* InstantiateImpact(const RaycastHit& hit);
    // Safe from any weapon: does nothing in a scene without a manager.
    static SceneObject* Impact(const RaycastHit& hit) {
        return Instance ? Instance->InstantiateImpact(hit) : nullptr;
    }
};
