/*
 * Keeps a plain health number that hits and Add change, with no event raised on either.
 */
#pragma once
#include "combat/damage/IDamageable.h"

class HealthController : public SceneComponent, public IDamageable {
public:
    float Max = 100;
    float Current = 100;

    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override;
    void Add(float value);
};
