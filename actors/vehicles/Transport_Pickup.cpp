/*
 * Tilts and rattles the truck's body every frame from its drive speed and the path left to run,
 * and passes on the walker's path completion as DestinationEvent.
 */
#include "actors/vehicles/Transport_Pickup.h"

#include "actors/cameras/MainCameraCarShake.h"
#include "platform/core/Time.h"

void Transport_Pickup::Awake() {
    if (BezierWalker* walker = Walker.Get()) walker->onPathCompleted.AddListener(this, [this] { DestinationEvent.Invoke(); });
}

void Transport_Pickup::Update() {
    Transform* body = Body.Get();
    if (!body) return;
    const float dt = Time::deltaTime();
    const bool moving = _drive._speed > 1;
    BezierWalker* walker = Walker.Get();
    BezierSpline* spline = walker ? walker->spline.Get() : nullptr;
    const bool nearEnd = spline && spline->GetLengthApproximately(walker->NormalizedT(), 1, 50) < StartBrakeDistance;
    // Eases by a share of the remaining gap, 8% at dt 0.02; the clamp stops a long frame from
    // overshooting. Once the truck has stopped the target is 0, so the nose levels out again.
    _brakeAngle = Mathf::Lerp(_brakeAngle, nearEnd && moving ? BrakeBodyAngle : 0.0f, Mathf::Clamp01(dt * 4));
    if (moving) {
        // MoveTowards lands exactly on its target, so this tiny threshold is met and a new random
        // tilt is drawn.
        if ((_bodyShakeAngles - _bodyShakeAnglesTarget).sqrMagnitude() < 1e-10f)
            _bodyShakeAnglesTarget = {Random::Range(-BodyShakeMaxAngles, BodyShakeMaxAngles), 0,
                                      Random::Range(-BodyShakeMaxAngles, BodyShakeMaxAngles)};
    } else {
        _bodyShakeAnglesTarget = {};
    }
    _bodyShakeAngles = Vector3::MoveTowards(_bodyShakeAngles, _bodyShakeAnglesTarget, BodyShakeSpeed * dt);
    body->SetLocalRotation(Quaternion::Euler(_bodyShakeAngles) * Quaternion::Euler(_brakeAngle, 0, 0));
    if (MainCameraCarShake* shake = CarShake.Get()) shake->Shake = moving;
}
