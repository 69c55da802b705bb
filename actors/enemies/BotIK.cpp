/*
 * Eases two weights toward their switches in Update and hands them with the goal positions to the
 * animator in OnAnimatorIK, so a switch blends the pose instead of snapping it.
 */
#include "actors/enemies/BotIK.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "platform/animation/Animation.h"
#include "platform/core/Time.h"

void BotIK::Update() {
    // At speed 5 a 0.02 s frame moves a weight by 0.1, so a full blend takes 0.2 s.
    float step = BlendSpeed * Time::deltaTime();
    _lookAtWeight = Mathf::MoveTowards(_lookAtWeight, IsLookAtEnabled ? 1.0f : 0.0f, step);
    _leftHandWeight = Mathf::MoveTowards(_leftHandWeight, IsLeftHandEnabled ? 1.0f : 0.0f, step);
}

void BotIK::OnAnimatorIK(int layer) {
    (void)layer;
    Humanoid* hub = Owner.Get();
    Animator* a = hub && hub->Animation ? hub->Animation->GetAnimator.Get() : nullptr;
    if (!a) return;
    // The animator has one look-at weight; it stands for the body weight as well.
    a->SetLookAtWeight(_lookAtWeight);
    // The offset is added in world axes; the default looks one unit above the point.
    if (LookAtPoint) a->SetLookAtPosition(LookAtPoint->position() + LookAtPointOffsets);
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, _leftHandWeight);
    if (LeftHandPoint) a->SetIKPosition(AvatarIKGoal::LeftHand, LeftHandPoint->position());
}
