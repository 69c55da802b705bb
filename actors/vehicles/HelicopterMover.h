#pragma once
// Flies the helicopter along its path to named way points and fires its two mounted guns in timed bursts
// at a target. Sits on the helicopter's root; the hovering body is its child.
#include "actors/vehicles/HelicopterWayPoint.h"
#include "platform/core/Assets.h"
#include "platform/core/Routine.h"

class BezierSpline;
class Weapon;

class HelicopterMover : public SceneComponent {
public:
    Ref<BezierSpline> Path;
    float MoveSpeed = 0;
    float MoveDampTime = 0;
    float RotationDampTime = 0;
    float FlyingSpeed = 0;
    float MinRollSpeed = 0, MaxRollSpeed = 0;
    Curve RollCurve;
    Ref<Weapon> Rifle1, Rifle2;
    float ShootDuration = 0;
    float DelayDuration = 0;
    Vector2 AngleLimit{30, 60};
    Ref<Transform> shootTarget;
    Vector3 MoveDirection;
    bool IsTargeting = false;

    void MoveTo(HelicopterWayPoint* point);
    void ShootTo(Transform* target);
    void StopAll();
    static float FixAngle(float angle) { return angle > 180 ? angle - 360 : angle; }
    bool IsMoving() const { return MovementIE.IsRunning(); }

    void Update() override;

    RoutineHandle ShootIE, MovementIE;

private:
    Routine MovingIE(Ref<HelicopterWayPoint> point);
    Routine ShootingIE();
    void AimGun(Weapon* gun, Transform* target);
};
