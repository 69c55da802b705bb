#pragma once
// The enemy drone's brain: flies the drone along a path to its combat point, then fires at the player in
// timed bursts while the combat point moves it between positions. Damage receiver and objective (complete
// once the drone is down).
#include "actors/enemies/Quadrocopter.h"
#include "actors/enemies/QuadrocopterCombatPoint.h"
#include "combat/weapons/WeaponStand.h"
#include "combat/damage/IDamageable.h"
#include "levels/ICondition.h"
#include "platform/core/Routine.h"

class BezierSpline;
class ForPlayerShootTarget;

class QuadrocopterBot : public SceneComponent, public IDamageable, public ICondition {
public:
    Ref<QuadrocopterCombatPoint> CombatPoint;
    float CombatPointsDestinationThreshold = 0.5f;
    Ref<Quadrocopter> Controlled;
    Ref<WeaponStand> Stand;
    float Health = 100;
    Ref<ForPlayerShootTarget> ShootTarget;

    void Start() override;
    void OnEnable() override;
    void Update() override;

    void MoveTo(Transform* point, BezierSpline* spline);
    bool IsDestination(Vector3 position, float threshold) const {
        return (transform()->position() - position).magnitude() < threshold;
    }
    bool IsDestination(float threshold) const;
    bool IsCombatState() const { return _isCombatState; }

    // IDamageable
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override;
    // ICondition
    bool IsComplete() const override { return Health < 1; }
    float GetProgress() const override { return Health < 1 ? 1.0f : 0.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

private:
    Routine MainIE();
    Routine MoveToIE(Ref<Transform> target, Ref<BezierSpline> spline);
    void AimAtPlayer();
    Weapon* Gun() const;

    float _nextCombatPointChangeTime = 0;
    int _combatPointIndex = 0;
    RoutineHandle _moveCor;
    bool _isCombatState = false;
};
