#pragma once
// The flight model of the enemy drone: PID controllers turn the distance to its goal into pitch, roll and
// climb inputs, a slow sine noise keeps it swaying, its tilt becomes horizontal thrust, and it yaws toward
// what it looks at.
#include <vector>

#include "frame/utils/SimplePID.h"
#include "platform/core/Object.h"

class Quadrocopter : public SceneComponent {
public:
    std::vector<Ref<Transform>> Rotors;
    float RotorsSpeed = 1000;
    Ref<Transform> FollowTarget;
    bool LookAimTarget = false;
    Ref<Transform> AimTarget;
    SimplePID ForwardPID, StrafePID, HeightPID, YawPID;
    float InputSmooth = 5;
    float RollsSpeed = 100;
    float YawSpeed = 10;
    float YawChangeSpeed = 2;
    float HeightSpeed = 10;
    float MoveSpeed = 5;
    float MaxRolls = 20;
    float NoisePower = 0.5f;

    float YawAngleError() const { return _yawAngleError; }
    Vector3 TargetPosition() const { return _targetPosition; }

    void Awake() override;
    void Update() override;

    void MoveTo(Vector3 position) {
        FollowTarget = nullptr;
        _targetPosition = position;
    }
    void Follow(Transform* target);
    void Yaw(float input);
    static float ClampAngle(float value, float max);

private:
    void YawUpdate(float targetYaw, float dt);

    Vector3 _targetPosition;
    float _yawAngleError = 0;
    Vector3 _thrustVector;
    float _yawVector = 0;
    Vector3 _vectorToTarget;
    Vector3 _lookTarget;
    Vector3 _inputSmooth;
};
