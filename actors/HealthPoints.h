#pragma once
// The health an actor carries itself: its hit points, their change event and the damage receiver on its own
// object. The actor's component derives from it and from the scene component it is, says by its own rule
// whether it lives (IsAlive) and takes the damage its own way.
#include "combat/damage/IDamageable.h"
#include "combat/damage/IHealth.h"
#include "levels/ICondition.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class HealthPoints : public IDamageable, public IHealth {
public:
    // IDamageable
    SceneObject* GetDamagedObject() const override { return Owner().gameObject(); }
    // IHealth
    float Health() const override { return _health; }
    void SetHealth(float value) override { _health = value; }
    float MaxHealth() const override { return _maxHealth; }
    void SetMaxHealth(float value) override { _maxHealth = value; }
    SceneEvent<float>& IHealthChangedEvent() override { return _healthChanged; }

protected:
    virtual const SceneComponent& Owner() const = 0;

    float _health = 100;
    float _maxHealth = 100;
    SceneEvent<float> _healthChanged;
};

// An objective complete once the health under it is gone: an enemy the level waits to see dead.
template <class Health>
class DeathObjective : public Health, public ICondition {
public:
    bool IsComplete() const override { return !this->IsAlive(); }
    float GetProgress() const override { return this->IsAlive() ? 0.0f : 1.0f; }
    SceneObject* GetConditionObject() const override { return this->Owner().gameObject(); }
};
