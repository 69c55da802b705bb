#pragma once
// Walks the character on the navigation mesh and drives the walk animation by the agent's speed.
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidMotion.h"
#include "platform/navigation/Navigation.h"
#include "platform/core/Routine.h"

class HumanoidMotionNav : public HumanoidMotion {
public:
    Ref<NavAgent> Agent;
    float StoppingDistance = 1.5f;
    bool StopAgentAtDestination = true;
    float RotationSpeed = 10;
    bool DrawTrajectory = false;
    float MinDistanceForAnimation = 0.5f;
    bool ApplyCameraOffsetsByDistance = false;
    float ApplyCameraOffsetsDistance = 1.5f;

    void Awake() override;
    void Update() override;

    void MoveToPoint(WayPoint* wayPoint) override;
    void MoveToPoint(Vector3 position) override;
    void TeleportToPoint(WayPoint* wayPoint) override;
    void ForceStop() override;
    void Enable() override;
    void Disable() override;
    void Deactivate();
    void Resume();
    static float GetFloorDistance(Vector3 a, Vector3 b);

private:
    bool CanWalk() const;
    Routine MoveIE(Vector3 destination);
    void WriteAnimator();

    bool _cameraOffsetsIsApply = false;
    bool _targetIsPoint = false;
    Vector3 _targetPosition;
    RigAnimator _animator;
    bool _needStopping = false;
};
