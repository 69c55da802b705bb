/*
 * Steers the drone each frame toward a followed transform or a fixed position. The offset to the
 * goal, with some sway added, goes through the PIDs into smoothed inputs; these tilt the body and
 * lift it, and the clamped tilt then pushes it sideways. Tilt must be clamped before the thrust is
 * read from it, or the drone could exceed its intended lean and speed.
 */
#include "actors/enemies/Quadrocopter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

float Quadrocopter::ClampAngle(float value, float max) {
    // Euler angles run from 0 to 360, so 350 becomes -10 before clamping; otherwise a slight
    // backward tilt would jump to +max.
    if (value > 180) value -= 360;
    return std::clamp(value, -max, max);
}

void Quadrocopter::Awake() { _lookTarget = transform()->position() + transform()->forward(); }

void Quadrocopter::Follow(Transform* target) {
    FollowTarget = target;
    // Dropping the target holds the present position; an older _targetPosition would pull the
    // drone away.
    if (!target) _targetPosition = transform()->position();
}

void Quadrocopter::Yaw(float input) {
    transform()->Rotate({0, std::clamp(input, -1.0f, 1.0f) * YawSpeed * Time::deltaTime(), 0}, true);
}

void Quadrocopter::Update() {
    const float dt = Time::deltaTime();
    // The derivative terms divide by the frame time: a paused frame moves nothing.
    if (dt <= 0) return;
    Transform* t = transform();
    const Vector3 position = t->position();
    Transform* follow = FollowTarget.Get();

    if (follow) {
        Transform* look = LookAimTarget && AimTarget ? AimTarget.Get() : follow;
        _lookTarget = look->position() - position + follow->forward();
    } else if ((_targetPosition - position).magnitude() > 1) {
        _lookTarget = _targetPosition - position;
    }
    const Vector3 goal = follow ? follow->position() : _targetPosition;
    _vectorToTarget = goal - position;

    Vector3 flat{_lookTarget.x, 0, _lookTarget.z};
    flat = flat.magnitude() > 0.00001f ? flat.normalized() : Vector3{};
    const float signedYaw = Vector3::SignedAngle(Vector3::forward(), flat, Vector3::up());

    _vectorToTarget += (Vector3::left() + Vector3::forward()) * std::sin(Time::time()) * NoisePower;

    const float forward = ForwardPID.Update(_vectorToTarget.z, dt);
    const float strafe = StrafePID.Update(_vectorToTarget.x, dt);
    const float climb = HeightPID.Update(_vectorToTarget.y, dt);
    _inputSmooth = Vector3::Lerp(_inputSmooth, {strafe, climb, forward}, Mathf::Clamp01(dt * InputSmooth));

    t->Rotate({_inputSmooth.z * RollsSpeed * dt, 0, -(_inputSmooth.x * RollsSpeed * dt)}, true);
    t->SetPosition(t->position() + Vector3::up() * _inputSmooth.y * HeightSpeed * dt);

    Vector3 e = t->eulerAngles();
    t->SetEulerAngles({ClampAngle(e.x, MaxRolls), e.y, ClampAngle(e.z, MaxRolls)});

    YawUpdate(signedYaw, dt);

    const Vector3 up = t->up();
    // The sideways part of the up vector grows with tilt: at 20 degrees it is about 0.34, which a
    // MoveSpeed of 5 turns into 1.7 units a second.
    _thrustVector = Vector3::Lerp(_thrustVector, {up.x, 0, up.z}, Mathf::Clamp01(dt * 20));
    t->SetPosition(t->position() + _thrustVector * dt * MoveSpeed);

    for (size_t i = 0; i < Rotors.size(); ++i)
        if (Transform* r = Rotors[i].Get()) r->Rotate({0, (i < 2 ? 1 : -1) * RotorsSpeed * dt, 0}, false);
}

void Quadrocopter::YawUpdate(float targetYaw, float dt) {
    const float e = Mathf::DeltaAngle(transform()->eulerAngles().y, targetYaw);
    _yawAngleError = e * 0.25f;
    // An error of 80 degrees gives 20, then a goal of 0.5; full yaw input needs 160 degrees or
    // more.
    const float goal = std::clamp(_yawAngleError / 40, -1.0f, 1.0f);
    _yawVector = Mathf::MoveTowards(_yawVector, goal, YawChangeSpeed * dt);
    transform()->Rotate({0, _yawVector * YawSpeed * dt, 0}, true);
}
