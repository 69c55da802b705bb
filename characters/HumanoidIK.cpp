/*
 * Fades the IK weights in Update and puts them to use in OnAnimatorIK. The switches only choose
 * which way a weight moves, so a hand or the aim that is switched off keeps working until its
 * weight has run down to 0. On layer 0 the IK pass sets the hand goals, then runs the aim solvers,
 * then plants the feet on the ground found by a ray. The finger weights follow from the hand
 * weights and go straight to the finger posers.
 */
#include "characters/HumanoidIK.h"

#include <algorithm>

#include "platform/animation/AnimatorParameter.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
// Read every frame.
const AnimatorParameter kIsMove("IsMove");
const AnimatorParameter kIsStopping("IsStopping");
const AnimatorParameter kLeftFootIK("LeftFootIK");
const AnimatorParameter kRightFootIK("RightFootIK");
}  // namespace

void HumanoidIK::Awake() {
    _animator = GetComponent<Animator>();
    if (LookAtPoint) {
        // Detached with its world pose kept, so the point does not move along with the character
        // it steers.
        LookAtPoint->SetParent(nullptr, true);
        if (Aim) {
            Aim->target = LookAtPoint;
            // Stands for "nothing to aim": OnAnimatorIK skips the solver while aimTransform and
            // target are the same.
            if (!Aim->aimTransform) Aim->aimTransform = LookAtPoint;
        }
        if (AimLeftHand) AimLeftHand->target = LookAtPoint;
    }
}

// Clears the switches only; Update fades the weights out afterwards. Foot IK has its own switch
// and stays as it is.
void HumanoidIK::DisableAll() {
    IsLookAtEnabled = false;
    IsLeftHandEnabled = false;
    IsRightHandEnabled = false;
    IsLeftHandAIMenabled = false;
}

// Sets the transform that gets turned, not the point it is turned to, which stays LookAtPoint from
// Awake.
void HumanoidIK::SetAimTarget(Transform* t) {
    if (!Aim) {
        Log::Error("IK.Aim is null", gameObject());
        return;
    }
    Aim->aimTransform = t;
}

// Copies the pose once, so a grip that moves needs a new call each time. Null leaves the point
// where it was.
void HumanoidIK::SetLeftHandPosition(Transform* target) {
    if (!target || !LeftHandPoint) return;
    LeftHandPoint->SetPositionAndRotation(target->position(), target->rotation());
}

void HumanoidIK::SetRightHandPosition(Transform* target) {
    if (!target || !RightHandPoint) return;
    RightHandPoint->SetPositionAndRotation(target->position(), target->rotation());
}

void HumanoidIK::SetLeftFingerPose(FingerPose* pose) {
    if (!FingerPoserLeft) return;
    if (pose) FingerPoserLeft->SetPose(pose);
    else FingerPoserLeft->TargetPose = FingerPoserLeft->DefaultPose;
}

void HumanoidIK::SetRightFingerPose(FingerPose* pose) {
    if (!FingerPoserRight) return;
    if (pose) FingerPoserRight->SetPose(pose);
    else FingerPoserRight->TargetPose = FingerPoserRight->DefaultPose;
}

void HumanoidIK::Update() {
    float dt = Time::deltaTime();
    // The solver's own weight is the stored state of the fade; there is no second copy here.
    float w = Aim ? Aim->weight : 0;
    // With a TargetAimValue of 1 the default speeds take 0.4 s to fade in (1 / 2.5) and 0.2 s to
    // fade out (1 / 5).
    if (IsLookAtEnabled) w = Mathf::MoveTowards(w, TargetAimValue, dt * BlendInSpeed);
    else w = Mathf::MoveTowards(w, 0, dt * BlendOutSpeed);
    if (Aim) Aim->weight = w;
    if (AimLeftHand) {
        // With both switches on, the left hand's aim takes the main weight directly; otherwise it
        // runs down from its own.
        if (IsLeftHandAIMenabled && IsLookAtEnabled) AimLeftHand->weight = w;
        else AimLeftHand->weight = Mathf::MoveTowards(AimLeftHand->weight, 0, dt * BlendOutSpeed);
    }
    // The exact comparison works because MoveTowards stops on its target instead of passing it.
    IsAimed = w == 1.0f;
    _leftHandWeight = IsLeftHandEnabled ? Mathf::MoveTowards(_leftHandWeight, 1, dt * LeftHandTakeSpeed)
                                        : Mathf::MoveTowards(_leftHandWeight, 0, dt * LeftHandOutSpeed);
    _rightHandWeight = IsRightHandEnabled ? Mathf::MoveTowards(_rightHandWeight, 1, dt * RightHandTakeSpeed)
                                          : Mathf::MoveTowards(_rightHandWeight, 0, dt * RightHandOutSpeed);
    // Without a running animator the fingers are let go at once, though the hand weights above go
    // on moving.
    if (!_animator || !_animator->enabled()) {
        SetFingerWeight(FingerPoserLeft, _leftFingers, 0);
        SetFingerWeight(FingerPoserRight, _rightFingers, 0);
        return;
    }
    // The fingers close only in the second half of the reach: hand weight 0.5 gives 0, 0.75 gives
    // 0.5 and 1 gives 1.
    SetFingerWeight(FingerPoserLeft, _leftFingers, Mathf::Clamp01((_leftHandWeight - 0.5f) * 2));
    if (IsRightHandEnabled) {
        SetFingerWeight(FingerPoserRight, _rightFingers, Mathf::Clamp01((_rightHandWeight - 0.5f) * 2));
    } else {
        // Off, the right hand's fingers ease toward their grip from where they are.
        const float step = dt * RightHandTakeSpeed;
        if (KnowsFingerWeight(FingerPoserRight, _rightFingers))
            SetFingerWeight(FingerPoserRight, _rightFingers, Mathf::MoveTowards(_rightFingers.weight, 1, step));
        else if (FingerPoser* right = FingerPoserRight.Get())
            SetFingerWeight(FingerPoserRight, _rightFingers, Mathf::MoveTowards(right->Weight, 1, step));
    }
}

bool HumanoidIK::KnowsFingerWeight(const Ref<FingerPoser>& poser, const KeptFingers& kept) {
    // While no pose is on anywhere no poser reads its weight, so the one written last to the same poser is
    // still its weight. With a pose on, the poser's own is read every frame.
    return kept.poser && kept.poser == poser.LifeKey() && !FingerPose::AnyActive();
}

void HumanoidIK::SetFingerWeight(const Ref<FingerPoser>& poser, KeptFingers& kept, float weight) {
    // A weight that holds (a hand kept on its grip) is not written again, and the poser is not read.
    if (weight == kept.weight && KnowsFingerWeight(poser, kept)) return;
    FingerPoser* p = poser.Get();
    if (!p) return;
    p->Weight = weight;
    kept.weight = weight;
    // Stored only after a real write; the initial 0 tells KnowsFingerWeight that nothing has been
    // written yet.
    kept.poser = poser.LifeKey();
}

void HumanoidIK::OnAnimatorIK(int layer) {
    // One pass is enough: on further layers the goals would be set and the solvers run again.
    if (layer != 0 || !_animator) return;
    Animator* a = _animator.Get();
    // A hand at weight 0 keeps the animator's own answer for its goal (the hand bone's pose): its point is
    // not read then.
    Transform* left = _leftHandWeight > 0 ? LeftHandPoint.Get() : nullptr;
    if (left) {
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, _leftHandWeight);
        a->SetIKRotationWeight(AvatarIKGoal::LeftHand, _leftHandWeight);
        const Quaternion r = left->rotation();
        a->SetIKPosition(AvatarIKGoal::LeftHand, left->position());
        // The hand's forward is the point's up axis and its up is the point's right axis. The
        // offset is multiplied on the right, so it turns the hand about its own axes.
        a->SetIKRotation(AvatarIKGoal::LeftHand, Quaternion::LookRotation(r * Vector3::up(), r * Vector3::right()) *
                                                     Quaternion::Euler(LeftHandRotationOffset));
    } else {
        // Also reached when the hand has weight but no point to go to.
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0);
        a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 0);
    }
    Transform* right = _rightHandWeight > 0 ? RightHandPoint.Get() : nullptr;
    if (right) {
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, _rightHandWeight);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, _rightHandWeight);
        const Quaternion r = right->rotation();
        a->SetIKPosition(AvatarIKGoal::RightHand, right->position());
        // Mirrors the left hand by negating the right axis.
        a->SetIKRotation(AvatarIKGoal::RightHand, Quaternion::LookRotation(r * Vector3::up(), -(r * Vector3::right())) *
                                                      Quaternion::Euler(RightHandRotationOffset));
    } else {
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, 0);
    }
    // Both look-at weights are held at 0, which leaves the turning in this pass to the aim solvers
    // below.
    if (HeadIK) HeadIK->weight = 0;
    a->SetLookAtWeight(0);
    // With no weapon the aiming transform is the aim point itself: nothing to turn.
    if (Aim && Aim->weight > 0 && Aim->aimTransform && Aim->aimTransform != Aim->target) Aim->Solve();
    if (AimLeftHand && AimLeftHand->weight > 0 && AimLeftHand->aimTransform &&
        AimLeftHand->aimTransform != AimLeftHand->target)
        AimLeftHand->Solve();
    if (FootIKEnabled) {
        // While walking the clips' curves say how much each foot stands; at rest both stand fully.
        const bool walking = kIsMove.GetBool(*a) || kIsStopping.GetBool(*a);
        _leftFootWeight = walking ? kLeftFootIK.GetFloat(*a) : 1;
        _rightFoot = walking ? kRightFootIK.GetFloat(*a) : 1;
        PlantFoot(AvatarIKGoal::LeftFoot, _leftFootWeight, LeftFootUpOffset, _leftFootRotation);
        PlantFoot(AvatarIKGoal::RightFoot, _rightFoot, RightFootUpOffset, _rightFootRotation);
    }
}

void HumanoidIK::PlantFoot(AvatarIKGoal goal, float weight, float soleOffset, Quaternion& smoothed) {
    Animator* a = _animator.Get();
    a->SetIKPositionWeight(goal, weight);
    a->SetIKRotationWeight(goal, weight);
    // From the animated foot, not from last frame's goal, so a lift never adds up.
    Transform* bone = a->GoalBone(goal);
    // The animator's own goal stands in when the rig has no bone for this foot.
    const Vector3 p = bone ? bone->position() : a->GetIKPosition(goal);
    const Quaternion r = bone ? bone->rotation() : a->GetIKRotation(goal);
    Vector3 position;
    Quaternion rotation;
    PlantedFootPose(p, r, soleOffset, position, rotation);
    a->SetIKPosition(goal, position);
    // Only the rotation is smoothed, with one stored value per foot; at 0.02 s a frame it goes 0.4
    // of the way (0.02 * 20).
    smoothed = Quaternion::Lerp(smoothed, rotation, Time::deltaTime() * FootIKLerpSpeed);
    a->SetIKRotation(goal, smoothed);
}

void HumanoidIK::PlantedFootPose(Vector3 p, Quaternion r, float u, Vector3& position, Quaternion& rotation) const {
    // The animated pose is the answer whenever no cast point is set, the ray finds nothing or the
    // ground is too far below.
    position = p;
    rotation = r;
    Transform* cast = FootCastPoint.Get();
    if (!cast) return;
    const float castHeight = cast->position().y;
    const float d = p.y - castHeight;
    RaycastHit hit;
    if (!Physics::Raycast({p.x, castHeight, p.z}, Vector3::down(), hit, d + FootCastLenght, FootGroundMask)) return;
    // Positive when the ground is above the animated foot. A foot at 0.10 over ground at 0.30
    // gives 0.20 and ends at 0.33 with the 0.03 sole offset; ground at 0.90 is capped to 0.50 and
    // ends at 0.63.
    const float h = std::min(hit.point.y - p.y, FootMaxUpOffset);
    if (h > 0) {
        position.y = p.y + h + u;
        // Tilts the sole to the slope while the foot points where the cast point faces.
        rotation = Quaternion::LookRotation(cast->forward(), hit.normal);
    } else if (h > FootMinDownOffset) {
        // Small gaps lower the foot and keep its animated rotation: ground at 0 under a foot at
        // 0.10 gives 0.03. At the default limit, a gap of 0.15 or more leaves the foot as
        // animated.
        position.y = p.y + h + u;
    }
}
