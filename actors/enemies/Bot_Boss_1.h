#pragma once
// The boss soldier's brain: it never ducks. It walks to its way point, turns its body toward its aim point,
// and alternates shooting and standing phases; a way point handed over by the scene is taken once it has
// fired long enough. Health, damage receiver and objective (complete when dead).
#include "combat/damage/DamageData.h"
#include "combat/damage/IDamageable.h"
#include "combat/damage/IHealth.h"
#include "characters/WayPoint.h"
#include "levels/ICondition.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class Humanoid;
class Weapon;

class Bot_Boss_1 : public SceneComponent, public IHealth, public IDamageable, public ICondition {
public:
    Ref<Humanoid> Controlled;
    SceneEvent<DamageData> DeadEvent;
    SceneEvent<DamageData> DamageEvent;
    Ref<WayPoint> TargetPoint;
    float RotationSpeed = 3;
    float ShootTime = 10;
    float StayTime = 5;
    float MinimumShootTimeBeforChangePosition = 3;

    void Start() override;

    void SetNextWayPoint(WayPoint* nextWayPoint) {
        _nextWayPoint = nextWayPoint;
        _needChangePosition = true;
    }
    void ChangePosition() {
        TargetPoint = _nextWayPoint;
        _needChangePosition = false;
    }
    static Weapon* GetWeaponInChilds(Transform* parent);

    bool BodyAimed() const { return _bodyAimed; }
    float ShootTimer() const { return _shootTimer; }
    float StayTimer() const { return _stayTimer; }
    bool NeedChangePosition() const { return _needChangePosition; }

    // IHealth
    bool IsAlive() const override { return _health > 0; }
    float Health() const override { return _health; }
    void SetHealth(float value) override { _health = value; }
    float MaxHealth() const override { return _maxHealth; }
    void SetMaxHealth(float value) override { _maxHealth = value; }
    SceneEvent<float>& IHealthChangedEvent() override { return _healthChanged; }
    // IDamageable
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override;
    // ICondition
    bool IsComplete() const override { return !(_health > 0); }
    float GetProgress() const override { return _health > 0 ? 0.0f : 1.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

private:
    Routine BrainIE();
    void SetShooting(bool on);

    float _health = 100;
    float _maxHealth = 100;
    SceneEvent<float> _healthChanged;
    Ref<WayPoint> _nextWayPoint;
    float _shootTimer = 0;
    float _stayTimer = 0;
    bool _needChangePosition = false;
    bool _bodyAimed = false;
    RoutineHandle _brainCor;
};
