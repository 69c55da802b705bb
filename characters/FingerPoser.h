#pragma once
// Blends a hand's finger bones toward a target pose after animation each frame.
#include <vector>

#include "characters/FingerPose.h"
#include "platform/core/Object.h"

class FingerPoser : public SceneComponent {
public:
    bool UsePosition = false;
    float Weight = 1;
    Ref<FingerPose> DefaultPose;
    Ref<FingerPose> TargetPose;
    std::vector<Ref<Transform>> PalmBones, Thumb, Index, Middle, Ring, Pinky;

    ~FingerPoser() override;
    void Awake() override;
    void OnDestroy() override;
    void SetPose(FingerPose* pose) { TargetPose = pose ? pose : DefaultPose.Get(); }
    void SetDefaultPose() { TargetPose = DefaultPose; }
    void FillBlenderBonesL() { FingerPose::FillBones(*this, transform(), "L"); }
    void FillBlenderBonesR() { FingerPose::FillBones(*this, transform(), "R"); }
    // The blend itself; run after the animators' IK pass.
    void ApplyPose();

private:
    void StopPosing();
    int _postIk = 0;  // the post-IK step's token, 0 when none
};
