#pragma once
// A kill zone: whatever damageable enters it dies at once.
#include "combat/damage/IDamageable.h"
#include "platform/physics/Physics.h"

class DamageTrigger : public SceneComponent {
public:
    void OnTriggerEnter(Collider* other) override {
        if (!other) return;
        if (IDamageable* d = IDamageable::Find(other->transform()))
            d->OnDamage(DamageData{DamageTypes::None, 1000000, {}, {}, nullptr, {}});
    }
};
