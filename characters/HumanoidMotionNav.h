#pragma once
// Walks the character on the navigation mesh and drives the walk animation by the agent's speed.
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidMotion.h"
#include "platform/navigation/Navigation.h"
#include "platform/core/Routine.h"

class HumanoidMotionNav : public HumanoidMotion {
public:
    // The agent and the animator, read every frame, lie together with the flags the update tests.
    Ref<NavAgent> Agent;

private:
    RigAnimator _animator;
    bool _targetIsPoint = false;
    bool _needStopping = false;
    bool _cameraOffsetsIsApply = false;

public:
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

    Vector3 _targetPosition;
};
