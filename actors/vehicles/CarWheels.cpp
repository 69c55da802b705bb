/*
 * Derives speed, turn rate and steering from how far the car moved and turned since the previous
 * step, then poses the wheels to match. Reset must set the starting pose before the first Step, or
 * the distance from a stale position would count as speed.
 */
#include "actors/vehicles/CarWheels.h"

#include <algorithm>

#include "platform/physics/Physics.h"

void CarDrive::Reset(Transform* car) {
    _lastPosition = car->position();
    _lastRotation = car->eulerAngles();
}

void CarDrive::ScatterWheels(std::vector<CarWheel>& wheels) const {
    for (CarWheel& w : wheels) {
        w.Rotation += static_cast<float>(Random::Range(-90, 90));
        if (Transform* v = w.Visual.Get()) v->SetLocalEulerAngles({w.Rotation, w.IsSteer ? Steer : 0.0f, 0});
    }
}

void CarDrive::Step(Transform* car, std::vector<CarWheel>& wheels, float dt, int groundMask) {
    const Vector3 position = car->position();
    _moveDelta = position - _lastPosition;
    _lastPosition = position;
    const Vector3 local = car->InverseTransformDirection(_moveDelta);
    _speed = dt > 0 ? local.z / dt : 0;
    _speedDownFactor = _previousSpeed - _speed;
    _previousSpeed = _speed;

    // Angles are compared the short way round: a heading across 0/360 is a small turn, not a full one.
    const Vector3 e = car->eulerAngles();
    _rotationDelta = {Mathf::DeltaAngle(_lastRotation.x, e.x), Mathf::DeltaAngle(_lastRotation.y, e.y),
                      Mathf::DeltaAngle(_lastRotation.z, e.z)};
    _lastRotation = e;

    // With the default factor of 80, half a degree of turn in a step asks for 40 degrees of steer,
    // and a full degree is capped at 45.
    const float goal = std::clamp(_rotationDelta.y * SteerFactor, -45.0f, 45.0f);
    Steer = Mathf::Lerp(Steer, goal, Mathf::Clamp01(dt * SteerSpeed));
    for (CarWheel& w : wheels) {
        Transform* v = w.Visual.Get();
        if (!v) continue;
        // The wheel goes back to its mount first, so one whose ray finds no ground hangs there
        // instead of keeping an old height.
        v->SetLocalPosition({});
        v->SetLocalEulerAngles({w.Rotation, w.IsSteer ? Steer : 0.0f, 0});
        Transform* axle = v->parent() ? v->parent() : v;
        RaycastHit hit;
        if (Physics::Raycast(axle->position(), Vector3::down(), hit, 2, groundMask, QueryTriggerInteraction::Ignore))
            v->SetPosition(hit.point + Vector3::up() * w.Radius);
        // Forward travel of one unit rolls the wheel 90 degrees, and reversing rolls it back.
        w.Rotation += local.z * 90;
    }
}
