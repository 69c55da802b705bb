/*
 * Runs the drone's fight as cooperating routines. MainIE starts the flight to the combat point,
 * waits for MoveToIE to raise _isCombatState, waits for a player to aim at, and then fires in a
 * loop. Update meanwhile points the weapon stand and switches the combat point between its
 * positions, which the drone trails because it follows that point. OnDamage ends it all when
 * health drops below 1: routines stop, the flight model is switched off and a rigid body takes
 * over the fall.
 */
#include "actors/enemies/QuadrocopterBot.h"

#include "actors/targets/ForBotShootTarget.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "combat/weapons/Weapon.h"
#include "platform/animation/Spline.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

Weapon* QuadrocopterBot::Gun() const { return Stand ? Stand->Target.Get() : nullptr; }

void QuadrocopterBot::AimAtPlayer() {
    Quadrocopter* q = Controlled.Get();
    ForBotShootTarget* player = ForBotShootTarget::Instance();
    // An aim target that is already set is kept, which makes this cheap to repeat from the wait in
    // MainIE.
    if (q && player && !q->AimTarget) q->AimTarget = player->AimTransform();
}

void QuadrocopterBot::Start() { AimAtPlayer(); }

void QuadrocopterBot::OnEnable() {
    // A downed drone stays down when its object is switched on again.
    if (Health < 1) return;
    StartRoutine(MainIE());
}

bool QuadrocopterBot::IsDestination(float threshold) const {
    Quadrocopter* q = Controlled.Get();
    Transform* follow = q ? q->FollowTarget.Get() : nullptr;
    return follow && IsDestination(follow->position(), threshold);
}

Routine QuadrocopterBot::MainIE() {
    QuadrocopterCombatPoint* point = CombatPoint.Get();
    if (!point) {
        Log::Warning("Drone without a combat point hovers in place", gameObject());
        co_return;
    }
    BezierSpline* path = point->GetComponentInParent<BezierSpline>(true);
    MoveTo(point->transform(), path);
    co_await Wait::Until([this] { return _isCombatState; });
    // The player may come into the level after the drone.
    co_await Wait::Until([this] {
        AimAtPlayer();
        return Controlled && Controlled->AimTarget;
    });
    // From here Update also aims the weapon stand, and the drone turns to the aim target instead
    // of its follow target.
    Controlled->LookAimTarget = true;
    co_await Wait::Seconds(2);
    for (;;) {
        // The gun is fetched anew after each wait, as the stand or its weapon may be gone by then.
        // One cycle is 5 seconds of fire and about 7 of pause.
        if (Weapon* gun = Gun()) {
            gun->ActionStart();
            gun->ActionPress();
        }
        co_await Wait::Seconds(5);
        if (Weapon* gun = Gun()) gun->ActionEnd(false);
        co_await Wait::Seconds(5);
        co_await Wait::NextFrame();
        co_await Wait::Seconds(2);
    }
}

void QuadrocopterBot::MoveTo(Transform* point, BezierSpline* spline) {
    // The earlier flight is stopped first, or two routines would set the drone's goal in turn.
    StopRoutine(_moveCor);
    _moveCor = StartRoutine(MoveToIE(point, spline));
}

Routine QuadrocopterBot::MoveToIE(Ref<Transform> target, Ref<BezierSpline> spline) {
    _isCombatState = false;
    Quadrocopter* q = Controlled.Get();
    if (!q || !target) co_return;
    // A follow target takes precedence over a position in the flight model, so it is cleared
    // before the path is flown.
    q->Follow(nullptr);
    if (BezierSpline* s = spline.Get()) {
        const BezierCurve curve = s->Curve();
        float startT = 0, endT = 0;
        const Vector3 start = curve.FindNearestPointTo(transform()->position(), startT, 2000, 7);
        curve.FindNearestPointTo(target->position(), endT, 2000, 7);
        while ((transform()->position() - start).magnitude() >= 1) {
            if (Controlled) Controlled->MoveTo(start);
            co_await Wait::NextFrame();
        }
        // The walk runs toward the combat point's end of the path, whichever way that is, and stops on it.
        float t = startT;
        const float direction = endT >= startT ? 1.0f : -1.0f;
        bool moving = true;
        bool first = true;
        Vector3 flightTarget = curve.GetPoint(t);
        for (;;) {
            if (moving && !first) {
                // The curve parameter moves 0.1 a second: from 0.2 to 0.7 takes 5 seconds,
                // whatever the length of the path.
                t += direction * 0.1f * Time::deltaTime();
                if ((direction > 0 && t >= endT) || (direction < 0 && t <= endT)) {
                    t = endT;
                    moving = false;
                }
            }
            first = false;
            flightTarget = curve.GetPoint(t);
            if (Controlled) Controlled->MoveTo(flightTarget);
            // The goal point runs ahead of the drone, so reaching endT is not enough; the drone
            // itself has to come within one unit.
            if (!moving && (transform()->position() - flightTarget).magnitude() < 1) break;
            co_await Wait::NextFrame();
        }
    }
    if (Controlled) Controlled->Follow(target.Get());
    _moveCor = {};
    // Set last, because it releases the wait in MainIE and lets Update start changing positions.
    _isCombatState = true;
}

void QuadrocopterBot::Update() {
    Quadrocopter* q = Controlled.Get();
    if (q && q->LookAimTarget && Health > 0 && q->AimTarget)
        if (WeaponStand* stand = Stand.Get()) stand->SetTarget(q->AimTarget->position());
    QuadrocopterCombatPoint* point = CombatPoint.Get();
    if (_isCombatState && point && Time::time() > _nextCombatPointChangeTime) {
        const QuadrocopterCombatPoint::CombatPointData* data = point->GetData();
        const float stay = data ? data->StayTime : 0;
        const float spread = data ? data->StayRandomPercent : 0;
        point->NextPoint();
        // The spread is a fraction of the stay: 3 seconds with 0.2 gives between 2.4 and 3.6.
        _nextCombatPointChangeTime = Time::time() + stay + Random::Range(-spread, spread) * stay;
    }
}

void QuadrocopterBot::OnDamage(DamageData damage) {
    if (Health < 1) return;
    Health -= damage.Value;
    if (Health >= 1) return;
    Health = 0;
    StopAllRoutines();
    _isCombatState = false;
    // The fire loop has just been stopped, possibly in mid-burst, so the trigger has to be
    // released here.
    if (Weapon* gun = Gun()) gun->ActionEnd(false);
    // The flight model writes the transform each frame and would work against the falling body.
    if (Quadrocopter* q = Controlled.Get()) q->SetEnabled(false);
    if (ShootTarget) ShootTarget->DisableTarget();
    Rigidbody* body = gameObject()->GetComponent<Rigidbody>();
    if (!body) body = gameObject()->AddComponent<Rigidbody>();
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    body->AddRelativeTorque(Vector3::up() * static_cast<float>(Random::Range(-50, 50)), ForceMode::VelocityChange);
    body->AddRelativeForce(Vector3::left() * static_cast<float>(Random::Range(-5, 5)), ForceMode::VelocityChange);
}
