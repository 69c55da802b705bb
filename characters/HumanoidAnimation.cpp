/*
 * Hashes the state names once, so that later tests compare integers, and passes hits and
 * controller changes to the animator, doing nothing without one. The first three names are full
 * paths from the layer down, the last three bare state names.
 */
#include "characters/HumanoidAnimation.h"

#include "characters/Humanoid.h"

HumanoidAnimation::HumanoidAnimation()
    : _hashIdle(Animator::StringToHash("Base Layer.Idle")),
      _hashMoveStart(Animator::StringToHash("Base Layer.MoveMachine.MoveStart")),
      _hashMoveLoop(Animator::StringToHash("Base Layer.MoveMachine.MoveLoop")),
      _hashIn(Animator::StringToHash("In")),
      _hashOut(Animator::StringToHash("Out")),
      _hashStay(Animator::StringToHash("Idle")) {}

AnimatorEventsListener* HumanoidAnimation::EventsListener() {
    if (!_eventsListener && GetAnimator) _eventsListener = GetAnimator->GetComponent<AnimatorEventsListener>();
    return _eventsListener.Get();
}

void HumanoidAnimation::Start() {
    // HitLayer is an index: the default 1 needs at least two layers.
    if (GetAnimator && HitLayer < GetAnimator->layerCount()) GetAnimator->SetLayerWeight(HitLayer, HitWeight);
}

void HumanoidAnimation::OnHit(int hitType) {
    if (!GetAnimator) return;
    // Set before the trigger, so the reaction it starts already has its type.
    GetAnimator->SetFloat("HitType", static_cast<float>(hitType));
    GetAnimator->SetTrigger("Hit");
}

void HumanoidAnimation::SetAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    if (GetAnimator && controller) GetAnimator->SetController(std::move(controller));
}

Animator* RigAnimator::Get(const Humanoid* owner) const {
    if (Animator* a = _animator.Get()) return a;
    Animator* a = owner && owner->Animation ? owner->Animation->GetAnimator.Get() : nullptr;
    // A failed search is not kept, so the next call tries again.
    if (a) _animator = a;
    return a;
}
