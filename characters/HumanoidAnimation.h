#pragma once
// Holds the character's animator, the hashes of the states the rig tests, and the hit reaction.
#include <memory>

#include "platform/animation/Animation.h"
#include "platform/core/Object.h"

class Humanoid;

class HumanoidAnimation : public SceneComponent {
public:
    HumanoidAnimation();

    Ref<Animator> GetAnimator;
    float HitWeight = 0.825f;
    int HitLayer = 1;
    std::shared_ptr<const AnimatorController> DefaultController;
    std::shared_ptr<const AnimatorController> DualWeaponController;

    int Hash_Idle() const { return _hashIdle; }
    int Hash_MoveStart() const { return _hashMoveStart; }
    int Hash_MoveLoop() const { return _hashMoveLoop; }
    int HashShort_LookOut_In() const { return _hashIn; }
    int HashShort_LookOut_Out() const { return _hashOut; }
    int HashShort_LookOut_Idle() const { return _hashStay; }

    // Fetched from the animator's object on first use and kept.
    AnimatorEventsListener* EventsListener();

    void Start() override;
    void OnHit(int hitType);
    void SetAnimatorController(std::shared_ptr<const AnimatorController> controller);

private:
    Ref<AnimatorEventsListener> _eventsListener;
    int _hashIdle, _hashMoveStart, _hashMoveLoop, _hashIn, _hashOut, _hashStay;
};

// A rig part's own handle on the character's animator, found through the hub (Owner->Animation->GetAnimator)
// on first use and kept: the hooks that write parameters every frame then read the animator alone, not the
// three objects between. Found again once the kept one is gone.
class RigAnimator {
public:
    Animator* Get(const Humanoid* owner) const;

private:
    mutable Ref<Animator> _animator;
};
