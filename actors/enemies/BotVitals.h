#pragma once
// The health an enemy carries itself: its hit points, whether it lives and the change event, and the damage
// receiver on its own object. The enemy's component derives from it and from the scene component it is,
// and takes the damage its own way. `ObjectiveBotVitals` adds the objective that is complete once it is dead.
#include "combat/damage/IDamageable.h"
#include "combat/damage/IHealth.h"
#include "levels/ICondition.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class BotVitals : public IDamageable, public IHealth {
public:
    // IDamageable
    SceneObject* GetDamagedObject() const override { return Owner().gameObject(); }
    // IHealth
    bool IsAlive() const override { return _isAlive; }
    float Health() const override { return _health; }
    void SetHealth(float value) override { _health = value; }
    float MaxHealth() const override { return _maxHealth; }
    void SetMaxHealth(float value) override { _maxHealth = value; }
    SceneEvent<float>& IHealthChangedEvent() override { return _healthChanged; }

protected:
    virtual const SceneComponent& Owner() const = 0;

    float _health = 100;
    float _maxHealth = 100;
    bool _isAlive = true;
    SceneEvent<float> _healthChanged;
};

class ObjectiveBotVitals : public BotVitals, public ICondition {
public:
    // ICondition
    bool IsComplete() const override { return !_isAlive; }
    float GetProgress() const override { return _isAlive ? 0.0f : 1.0f; }
    SceneObject* GetConditionObject() const override { return Owner().gameObject(); }
};
