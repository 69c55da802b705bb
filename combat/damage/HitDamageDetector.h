#pragma once
// Scales a hit and hands it to the scene (head or weak-spot colliders).
#include "combat/damage/IDamageable.h"
#include "platform/core/Events.h"

class HitDamageDetector : public SceneComponent, public IDamageable {
public:
    float DamageMultiplier = 1;
    SceneEvent<DamageData> HitEvent;

    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override {
        damage.Value *= DamageMultiplier;
        HitEvent.Invoke(damage);
    }
};
