#pragma once
// The procedural layer over the animation: turns the upper body so the held weapon points at LookAtPoint,
// puts the hands on the weapon's grips and gives the fingers their grip weight. Weights move toward their
// targets at fixed rates, so IK fades in and out.
#include <memory>

#include "characters/FingerPoser.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Ik.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"

class HumanoidIK : public SceneComponent {
public:
    // What the hooks read every frame comes first, together on the component's first lines, by when it is
    // read: the switches and weights (every hook), the hand points (the weapons controller, and the IK pass
    // with their offsets, the solvers and the animator), then the speeds and fingers (Update). The set-up and
    // the rarely used points follow.
    bool IsLookAtEnabled = false;
    bool IsLeftHandEnabled = false;
    bool IsRightHandEnabled = false;
    bool IsAimed = false;
    bool IsLeftHandAIMenabled = false;
    bool FootIKEnabled = false;

private:
    float _leftHandWeight = 0, _rightHandWeight = 0;

public:
    Ref<Transform> LeftHandPoint, RightHandPoint;
    Vector3 LeftHandRotationOffset, RightHandRotationOffset;
    std::unique_ptr<AimIk> Aim;
    std::unique_ptr<AimIk> AimLeftHand;
    std::unique_ptr<LookAtIk> HeadIK;

private:
    Ref<Animator> _animator;

public:
    float TargetAimValue = 0;
    float BlendInSpeed = 2.5f;
    float BlendOutSpeed = 5;
    float LeftHandTakeSpeed = 2, LeftHandOutSpeed = 5;
    float RightHandTakeSpeed = 2, RightHandOutSpeed = 5;
    Ref<FingerPoser> FingerPoserLeft, FingerPoserRight;

private:
    // A hand's finger weight as last written, and the poser it went to (its token held, so that no other
    // poser can take its place unseen).
    struct KeptFingers {
        uint64_t poser = 0;
        float weight = 0;
    };
    KeptFingers _leftFingers, _rightFingers;

public:
    Ref<Transform> LookAtPoint;
    Ref<Transform> ThrowingLUp, ThrowingRUp, ThrowingLSit, ThrowingRSit;
    Ref<Transform> FootCastPoint;
    int FootGroundMask = LayerMask::DefaultRaycastLayers;
    float FootCastLenght = 2;
    float FootMaxUpOffset = 0.5f;
    float FootMinDownOffset = -0.15f;
    float LeftFootUpOffset = 0.03f, RightFootUpOffset = 0.03f;
    float FootIKLerpSpeed = 20;

    void Awake() override;
    void Update() override;
    void OnAnimatorIK(int layer) override;

    void EnableLookAt() { IsLookAtEnabled = true; }
    void DisableLookAt() { IsLookAtEnabled = false; }
    void EnableLeftHand() { IsLeftHandEnabled = true; }
    void DisableLeftHand() { IsLeftHandEnabled = false; }
    void EnableRightHand() { IsRightHandEnabled = true; }
    void DisableRightHand() { IsRightHandEnabled = false; }
    void EnableLeftHandAIM() { IsLeftHandAIMenabled = true; }
    void DisableLeftHandAIM() { IsLeftHandAIMenabled = false; }
    void DisableAll();

    void SetAimTarget(Transform* t);
    void SetLeftHandPosition(Transform* target);
    void SetRightHandPosition(Transform* target);
    void SetLeftFingerPose(FingerPose* pose);
    void SetRightFingerPose(FingerPose* pose);

    float AimWeight() const { return Aim ? Aim->weight : 0; }
    float LeftHandWeight() const { return _leftHandWeight; }
    float RightHandWeight() const { return _rightHandWeight; }
    // Whether a hand's point is read (the hand is on or still fading out); an idle hand's point need not move.
    bool WantsLeftHandPoint() const { return IsLeftHandEnabled || _leftHandWeight > 0; }
    bool WantsRightHandPoint() const { return IsRightHandEnabled || _rightHandWeight > 0; }

    // Where a foot animated at (p, r) stands on the ground under it, with sole offset u.
    void PlantedFootPose(Vector3 p, Quaternion r, float u, Vector3& position, Quaternion& rotation) const;

private:
    static bool KnowsFingerWeight(const Ref<FingerPoser>& poser, const KeptFingers& kept);
    static void SetFingerWeight(const Ref<FingerPoser>& poser, KeptFingers& kept, float weight);
    void PlantFoot(AvatarIKGoal goal, float weight, float soleOffset, Quaternion& smoothed);
    float _leftFootWeight = 0, _rightFoot = 0;
    Quaternion _leftFootRotation{0, 0, 0, 0}, _rightFootRotation{0, 0, 0, 0};
};
