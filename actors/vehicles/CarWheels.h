#pragma once
// The drive shared by the vehicles: reads the car's motion each physics step to steer and roll the wheels
// and keep them on the ground. The path walker moves the car; this only follows it.
#include <vector>

#include "platform/core/Object.h"

struct CarWheel {
    Ref<Transform> Visual;
    bool IsSteer = false;
    float Rotation = 0;  // roll angle, degrees
    float Radius = 0.35f;
};

struct CarDrive {
    Vector3 _lastPosition, _moveDelta;
    float _speed = 0, _previousSpeed = 0, _speedDownFactor = 0;
    Vector3 _rotationDelta, _lastRotation;
    float Steer = 0;
    float SteerSpeed = 10;
    float SteerFactor = 80;

    void Reset(Transform* car);
    // Random start angles so the wheels do not all show the same one.
    void ScatterWheels(std::vector<CarWheel>& wheels) const;
    void Step(Transform* car, std::vector<CarWheel>& wheels, float dt, int groundMask);
    // The velocity the car had over the last step.
    Vector3 Velocity(float dt) const { return dt > 0 ? _moveDelta / dt : Vector3{}; }
};
