/*
 * Two independent routines fly the helicopter and fire its guns. MovingIE slides a target point
 * along the spline toward the way point while the body follows it with damping, turning as it
 * progresses. ShootingIE alternates bursts and pauses and raises IsTargeting during a burst, which
 * is what lets Update turn the guns. Starting a new move or a new attack replaces the running one
 * of the same kind.
 */
#include "actors/vehicles/HelicopterMover.h"

#include <algorithm>

#include "combat/weapons/Weapon.h"
#include "platform/animation/Spline.h"
#include "platform/core/Time.h"

void HelicopterMover::MoveTo(HelicopterWayPoint* point) {
    StopRoutine(MovementIE);
    MovementIE = StartRoutine(MovingIE(point));
}

void HelicopterMover::ShootTo(Transform* target) {
    StopRoutine(ShootIE);
    shootTarget = target;
    ShootIE = StartRoutine(ShootingIE());
}

void HelicopterMover::StopAll() {
    // Only the shooting stops; a move under way continues. The triggers are released here because
    // a routine stopped in mid-burst never reaches its own release.
    StopRoutine(ShootIE);
    if (Weapon* w = Rifle1.Get()) w->ActionEnd(false);
    if (Weapon* w = Rifle2.Get()) w->ActionEnd(false);
    IsTargeting = false;
}

Routine HelicopterMover::MovingIE(Ref<HelicopterWayPoint> point) {
    BezierSpline* spline = Path.Get();
    if (!spline || !point) co_return;
    const BezierCurve curve = spline->Curve();
    // Both ends become positions on the curve, so the way point need not lie exactly on it. Flying
    // from 0.8 to 0.3 gives a direction of -1, and the end tests below are mirrored for it.
    float startT = 0, endT = 0;
    curve.FindNearestPointTo(transform()->position(), startT, 2000, 7);
    curve.FindNearestPointTo(point->transform()->position(), endT, 2000, 7);
    const Quaternion startRotation = transform()->rotation();
    float t = startT;
    Vector3 velocity;
    // A move to where it already is holds its place instead of making for the world origin.
    Vector3 target = transform()->position();
    bool moving = startT != endT;
    const float direction = startT < endT ? 1.0f : -1.0f;
    for (;;) {
        // Looked up again every frame, since the way point may be destroyed during the flight; the
        // current heading then serves instead.
        HelicopterWayPoint* wp = point.Get();
        Transform* look = wp && wp->LookAt ? wp->LookAt.Get() : nullptr;
        const Vector3 heading = look ? look->forward() : transform()->forward();
        if (!moving) {
            const Vector3 f = transform()->forward();
            const bool aligned = f.sqrMagnitude() == 0 || heading.sqrMagnitude() == 0 || Vector3::Angle(f, heading) <= 3;
            // Reaching the end of the curve is not enough: the damped body must also come within
            // 0.1 of the target and 3 degrees of the heading.
            if (aligned && (transform()->position() - target).magnitude() <= 0.1f) break;
        }
        if (moving && ((direction > 0 && t >= endT) || (direction < 0 && t <= endT))) moving = false;
        MoveDirection = velocity.magnitude() > 0.00001f ? velocity.normalized() : Vector3{};
        FlyingSpeed = velocity.magnitude();
        const float dt = Time::deltaTime();
        if (moving) {
            target = curve.MoveAlongSpline(t, MoveSpeed * direction * dt, 3);
            // A step past the end is pulled back to it, so a long frame cannot overshoot the way
            // point.
            if ((direction > 0 && t > endT) || (direction < 0 && t < endT)) {
                t = endT;
                target = curve.GetPoint(endT);
            }
        }
        float nearT = 0;
        curve.FindNearestPointTo(transform()->position(), nearT, 2000, 7);
        // Progress is measured where the body really is, not at t, which runs ahead of it. On a
        // move from 0.2 to 0.6, a body nearest to 0.4 has made half the turn.
        const float p = startT == endT ? 0.0f : Mathf::InverseLerp(startT, endT, nearT);
        transform()->SetRotation(Quaternion::Slerp(startRotation, Quaternion::LookRotation(heading, Vector3::up()), p));
        const float rollInput = MinRollSpeed == MaxRollSpeed ? 0.0f : Mathf::InverseLerp(MinRollSpeed, MaxRollSpeed, FlyingSpeed);
        const float b = Mathf::Clamp01(RollCurve.length() > 0 ? RollCurve.Evaluate(rollInput) : 0.0f);
        // The tilt is added to the rotation just set, so it does not build up from frame to frame.
        transform()->Rotate({MoveDirection.z * 12.5f * b, 0, MoveDirection.x * 12.5f * b}, false);
        // The smoothing time is MoveDampTime frames long, as it is multiplied by the frame's
        // duration.
        transform()->SetPosition(Vector3::SmoothDamp(transform()->position(), target, velocity, MoveDampTime * dt, dt));
        co_await Wait::NextFrame();
    }
    MoveDirection = {};
    FlyingSpeed = 0;
    MovementIE = {};
}

Routine HelicopterMover::ShootingIE() {
    for (;;) {
        // Checked between bursts only: if the target vanishes in mid-burst, the guns fire on until
        // ShootDuration is over.
        if (!shootTarget) {
            IsTargeting = false;
            co_return;
        }
        IsTargeting = true;
        if (Weapon* w = Rifle1.Get()) w->ActionStart();
        if (Weapon* w = Rifle2.Get()) w->ActionStart();
        co_await Wait::Seconds(ShootDuration);
        if (Weapon* w = Rifle1.Get()) w->ActionEnd(false);
        if (Weapon* w = Rifle2.Get()) w->ActionEnd(false);
        IsTargeting = false;
        co_await Wait::Seconds(DelayDuration);
        co_await Wait::NextFrame();
    }
}

void HelicopterMover::AimGun(Weapon* gun, Transform* target) {
    if (!gun) return;
    Transform* g = gun->transform();
    // Kept because the gun is turned straight at the target below just to read the local angles;
    // it then eases from this pose toward the clamped one.
    const Quaternion previous = g->localRotation();
    const Vector3 dir = target->position() - g->position();
    if (dir.sqrMagnitude() < 1e-8f) return;
    g->SetRotation(Quaternion::LookRotation(dir, transform()->up()));
    const Vector3 e = g->localEulerAngles();
    const float pitch = std::clamp(FixAngle(e.x), -AngleLimit.x, AngleLimit.x);
    const float yaw = std::clamp(FixAngle(e.y), -AngleLimit.y, AngleLimit.y);
    g->SetLocalRotation(Quaternion::Slerp(previous, Quaternion::Euler(pitch, yaw, 0), 3 * Time::deltaTime()));
}

void HelicopterMover::Update() {
    Transform* target = shootTarget.Get();
    if (!IsTargeting || !target) return;
    AimGun(Rifle1.Get(), target);
    AimGun(Rifle2.Get(), target);
}
