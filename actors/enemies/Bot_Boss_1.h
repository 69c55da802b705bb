#pragma once
// The boss soldier's brain: it never ducks. It walks to its way point, turns its body toward its aim point,
// and alternates shooting and standing phases; a way point handed over by the scene is taken once it has
// fired long enough. Health, damage receiver and objective (complete when dead).
#include "actors/HealthPoints.h"
#include "combat/damage/DamageData.h"
#include "characters/WayPoint.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class Humanoid;
class Weapon;

class Bot_Boss_1 : public SceneComponent, public DeathObjective<HealthPoints> {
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

    bool IsAlive() const override { return _health > 0; }
    void OnDamage(DamageData damage) override;

protected:
    const SceneComponent& Owner() const override { return *this; }

private:
    Routine BrainIE();
    void SetShooting(bool on);

    Ref<WayPoint> _nextWayPoint;
    float _shootTimer = 0;
    float _stayTimer = 0;
    bool _needChangePosition = false;
    bool _bodyAimed = false;
    RoutineHandle _brainCor;
};
