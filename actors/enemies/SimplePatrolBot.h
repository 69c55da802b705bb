#pragma once
// The brain of an enemy that walks a circuit of way points and never fights: it walks to each point in
// turn, stands there a while and goes on until it dies. It is its own health, damage receiver and
// objective (complete when dead).
#include <vector>

#include "combat/damage/DamageData.h"
#include "combat/damage/IDamageable.h"
#include "combat/damage/IHealth.h"
#include "levels/ICondition.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class Humanoid;
class WayPoint;

class SimplePatrolBot : public SceneComponent, public IDamageable, public IHealth, public ICondition {
public:
    Ref<Humanoid> Controlled;
    std::vector<Ref<WayPoint>> TargetPoints;
    float StayTime = 5;
    // The killing hit: direction, point, hit transform.
    SceneEvent<Vector3, Vector3, Transform*> DeadEventPhysics;
    // Every hit taken alive: value, direction, point, hit transform.
    SceneEvent<float, Vector3, Vector3, Transform*> OnDamageEvent;

    void Start() override;

    // IDamageable
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override;
    // IHealth
    bool IsAlive() const override { return _isAlive; }
    float Health() const override { return _health; }
    void SetHealth(float value) override { _health = value; }
    float MaxHealth() const override { return _maxHealth; }
    void SetMaxHealth(float value) override { _maxHealth = value; }
    SceneEvent<float>& IHealthChangedEvent() override { return _healthChanged; }
    // ICondition
    bool IsComplete() const override { return !_isAlive; }
    float GetProgress() const override { return _isAlive ? 0.0f : 1.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

    int PointIndex() const { return _index; }
    bool IsStaying() const { return _staying; }

private:
    Routine BrainIE();
    void Die(const DamageData& damage);

    float _health = 100;
    float _maxHealth = 100;
    bool _isAlive = true;
    float _startStayTime = 0;
    int _index = -1;
    bool _arrived = false;
    bool _staying = false;
    SceneEvent<float> _healthChanged;
    RoutineHandle _brainCor;
    ListenerToken _arrivalToken = 0;
};
