#pragma once
// Procedural posing on top of the animated pose: aim, look-at and two-bone limb solvers over bone
// transforms. Each solver starts from the pose as it finds it (the animated pose of the frame) and is
// run by its owner in the animator's IK pass; the animator restores the animated pose every frame, so
// the solvers never accumulate.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

struct IkBone {
    Ref<Transform> transform;
    float weight = 1;
};

// Turns a chain so that the aiming transform's axis passes through the target.
class AimIk {
public:
    std::vector<IkBone> bones;  // from the root of the chain outward
    Ref<Transform> aimTransform;
    Vector3 axis = Vector3::forward();  // in the aiming transform's space
    Ref<Transform> target;              // when set, its position is the target
    Vector3 targetPosition;             // otherwise this one
    float weight = 1;                   // 0..1: blend from the animated pose to the solved one
    int maxIterations = 10;
    float tolerance = 0.01f;  // degrees

    Vector3 TargetPosition() const;
    // The angle in degrees between the aiming axis and the line from the aiming transform to the target.
    float AngleToTarget() const;
    void Solve();

private:
    std::vector<Quaternion> _animated;  // the chain's animated pose during a solve, kept for its storage
};

// Turns spine bones and the head toward a point, each by its share and at most maxAngle from its pose.
class LookAtIk {
public:
    std::vector<IkBone> spine;  // from the hips up
    IkBone head;
    Vector3 axis = Vector3::forward();  // each bone's facing axis in its own space
    Ref<Transform> target;
    Vector3 targetPosition;
    float weight = 1;
    float bodyWeight = 0.5f;
    float headWeight = 1;
    float maxAngle = 90;  // the clamp, degrees from the animated facing

    Vector3 TargetPosition() const;
    void Solve();
};

// Upper, lower and end bone of a limb (thigh, shin, foot; upper arm, forearm, hand).
class TwoBoneIk {
public:
    Ref<Transform> upper, lower, end;
    Ref<Transform> target;  // when set, its position and rotation are the goal
    Vector3 targetPosition;
    Quaternion targetRotation = Quaternion::identity();
    float positionWeight = 1;
    float rotationWeight = 1;
    Ref<Transform> bendHint;  // the middle joint bends toward it; else toward the animated bend
    Vector3 bendHintPosition;
    bool useBendHintPosition = false;

    void Solve();
};
