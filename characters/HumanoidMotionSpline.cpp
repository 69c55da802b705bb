/*
 * Moves a character by writing its transform from routines, while Update only passes the motion
 * flags to the animator. A way point walk runs through three nested routines: WayPointWalkIE sets
 * the target and raises the events, SplineWalkIE picks the stretch of curve and steps along it,
 * and StraightWalkIE covers the gap to its start. ForceStop can cut the chain at a wait, so it
 * sets the closing flags itself and no DestinationEvent follows.
 */
#include "characters/HumanoidMotionSpline.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimatorParameter.h"
#include "platform/core/Log.h"
#include "platform/animation/Spline.h"
#include "platform/core/Time.h"

namespace {
// Written every frame.
const AnimatorParameter kIsMove("IsMove");
const AnimatorParameter kIsStopping("IsStopping");

Animator* AnimatorOf(const Humanoid* owner) {
    return owner && owner->Animation ? owner->Animation->GetAnimator.Get() : nullptr;
}
}  // namespace

void HumanoidMotionSpline::Update() {
    if (Animator* a = AnimatorOf(Owner.Get())) {
        kIsMove.SetBool(*a, IsMoving);
        kIsStopping.SetBool(*a, IsStoping);
    }
}

void HumanoidMotionSpline::MoveToPoint(WayPoint* wayPoint) {
    // A request during a way point walk is dropped, not queued; call ForceStop first to redirect
    // the character.
    if (!wayPoint || IsMoving) return;
    StartRoutine(WayPointWalkIE(wayPoint));
}

void HumanoidMotionSpline::MoveToPoint(Vector3 position) {
    if (IsMoving) return;
    StartRoutine(StraightWalkIE(position, MoveSpeed));
}

void HumanoidMotionSpline::ForceStop() {
    StopAllRoutines();
    IsDestination = true;
    IsMoving = false;
    // Cleared too: left set, the animator would keep the stopping blend while the character stands.
    IsStoping = false;
}

bool HumanoidMotionSpline::AnimatorReadyToWalk() const {
    Animator* a = AnimatorOf(Owner.Get());
    // No animator counts as ready, otherwise the wait before the walk would never end.
    if (!a || !Owner->Animation) return true;
    const int state = a->GetCurrentAnimatorStateInfo(0).fullPathHash;
    const HumanoidAnimation* anim = Owner->Animation.Get();
    return state == anim->Hash_Idle() || state == anim->Hash_MoveStart() || state == anim->Hash_MoveLoop();
}

void HumanoidMotionSpline::Turn(Quaternion target, float dt) {
    // Turns by a share of the remaining angle: at 0.016 s and a RotationSpeed of 10 that is 0.16,
    // so the turn slows as it nears the target.
    transform()->SetRotation(Quaternion::Lerp(transform()->rotation(), target, RotationSpeed * dt));
}

Routine HumanoidMotionSpline::WayPointWalkIE(Ref<WayPoint> wayPoint) {
    // Must be read before Target is overwritten, since LastTarget returns the goal of the walk
    // before this one.
    _lastTarget = Target;
    Target = wayPoint;
    IsDestination = false;
    MoveEvent.Invoke();
    co_await SplineWalkIE(wayPoint, true);
    IsDestination = true;
    IsMoving = false;
    DestinationEvent.Invoke();
}

Routine HumanoidMotionSpline::SplineWalkIE(Ref<WayPoint> wayPoint, bool startWait) {
    IsMoving = true;
    IsStoping = false;
    float startT = 0, endT = 0;
    // One snapshot of the curve per walk: the spline does not move under a walking character, and every
    // query on the component would rebuild it.
    BezierSpline* spline = wayPoint->Spline();
    // A spline with fewer than two points gives no curve to follow; the walk then goes straight to
    // the way point.
    const bool onSpline = spline && spline->Count() >= 2;
    const BezierCurve curve = onSpline ? spline->Curve() : BezierCurve();
    Vector3 start = wayPoint->transform()->position();
    if (onSpline) {
        start = curve.FindNearestPointTo(transform()->position(), startT, 2000, 7);
        curve.FindNearestPointTo(wayPoint->transform()->position(), endT, 2000, 7);
    }
    // Compares curve parameters: 0.2 to 0.8 walks forward, 0.9 to 0.3 backward. On a closed spline
    // 0.9 to 0.1 therefore runs back through 0.5 and does not cross the seam.
    const float direction = startT < endT ? 1.0f : -1.0f;

    if (startWait) {
        auto ready = [this] { return AnimatorReadyToWalk(); };
        co_await Wait::Until(ready);
    }
    co_await StraightWalkIE(start, MoveSpeed);

    float t = startT;
    for (;;) {
        // The way point can be destroyed during any wait, so it is tested on each pass before use.
        // The caller still closes the walk with its flags and DestinationEvent.
        if (!wayPoint) {
            Log::Warning("Way point gone during a spline walk", gameObject());
            break;
        }
        const float dt = Time::deltaTime();
        bool last = true;
        if (onSpline) {
            float next = t;
            curve.MoveAlongSpline(next, dt * MoveSpeed * direction, 3);
            // The step that would reach or pass the end lands on it: the walk never runs past its way
            // point (a wrap on a closed spline counts as passing).
            const bool wrapped = direction > 0 ? next < t : next > t;
            // With endT 0.8, a forward step from 0.78 to 0.83 is the last one and t becomes 0.8. A
            // step from 0.98 to 0.01 has wrapped and ends the walk too.
            last = wrapped || (direction > 0 ? next >= endT : next <= endT);
            t = last ? endT : next;
            transform()->SetPosition(curve.GetPoint(t));
            // The tangent points toward rising t, so it is flipped on a backward walk to keep the
            // character facing where it goes.
            Turn(Quaternion::LookRotation(curve.GetTangent(t) * direction, curve.GetNormal(t)), dt);
        } else {
            // The straight walk has already come this close, so without a curve one pass settles
            // the exact position and begins the turn.
            transform()->SetPosition(wayPoint->transform()->position());
            Turn(wayPoint->transform()->rotation(), dt);
        }
        const float remaining = onSpline ? curve.GetLengthApproximately(t, endT, 50)
                                         : Vector3::Distance(transform()->position(),
                                                             Target ? Target->transform()->position()
                                                                    : wayPoint->transform()->position());
        if (remaining < StoppingDistance) IsStoping = true;
        // Waiting before the break gives the landing step a frame of its own before IsStoping is
        // cleared.
        co_await Wait::NextFrame();
        if (last) break;
    }
    IsStoping = false;
}

Routine HumanoidMotionSpline::StraightWalkIE(Vector3 position, float speed) {
    Vector3 flat = position - transform()->position();
    // Height is dropped so the character stays upright on a slope. A purely vertical move leaves
    // no direction, hence the identity fallback.
    flat.y = 0;
    const Quaternion target =
        flat.sqrMagnitude() > 1e-12f ? Quaternion::LookRotation(flat, Vector3::up()) : Quaternion::identity();
    // Ends within about 0.003 units of the goal. MoveTowards does not overshoot, so the loop
    // closes as long as speed is positive.
    while ((transform()->position() - position).sqrMagnitude() > 0.00001f) {
        const float dt = Time::deltaTime();
        transform()->SetPosition(Vector3::MoveTowards(transform()->position(), position, dt * speed));
        Turn(target, dt);
        co_await Wait::NextFrame();
    }
}
