#pragma once
// A scripted snake: crawls to a given point at the speed its animation gives, turns the way it goes and
// then to a given transform, rears up, strikes, and dies when shot. A damage receiver without an objective.
#include "combat/damage/IDamageable.h"
#include "platform/animation/Animation.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class CobraController : public SceneComponent, public IDamageable {
public:
    float Health = 10;
    Ref<Animator> GetAnimator;
    float MoveSpeed = 2;
    float RotationSpeed = 7;
    SceneEvent<> DestinationEvent;
    SceneEvent<> DeadEvent;

    bool IsAlive() const { return Health >= 1; }
    bool IsMoving() const { return _isMoving; }

    void GoTo(Transform* point) {
        _targetPoint = point;
        _isMoving = true;
    }
    void AlignTo(Transform* t) { _alignTransform = t; }
    void Terrifield();
    void Attack(Transform* target);
    void Update() override;

    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override;

private:
    Routine AttackIE();

    bool _isMoving = false;
    RoutineHandle _moveCor;
    Ref<Transform> _targetPoint;
    Ref<Transform> _alignTransform;
};

// Developer aid: keys 1, 2 and 3 send the snake to its test points.
class CobraBot : public SceneComponent {
public:
    Ref<CobraController> Controller;
    std::vector<Ref<Transform>> Points;
    void Update() override;
};
