#pragma once
// Hands every hit unchanged to what the scene binds.
#include "combat/damage/IDamageable.h"
#include "platform/core/Events.h"

class DamageHandler : public SceneComponent, public IDamageable {
public:
    SceneEvent<DamageData> DamageEvents;

    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override { DamageEvents.Invoke(damage); }
};
