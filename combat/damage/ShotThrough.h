#pragma once
// A thin object bullets pass: the shot carries on behind it, weakened, into whatever it meets there.
#include "combat/damage/IDamageable.h"
#include "combat/damage/IShotThrough.h"
#include "frame/EventSO.h"

class ShotThrough : public SceneComponent, public IShotThrough {
public:
    float DamagageReduceMultiplier = 0.5f;
    float Thickness = 0.1f;
    AssetRef<EventSO> OnHitDamageable;

    SceneObject* ShotThroughObject() const override { return gameObject(); }
    void OnShot(DamageTypes type, float value, Vector3 direction, Vector3 point, Transform* hitObject) override;
};
