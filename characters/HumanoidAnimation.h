#pragma once
// Holds the character's animator, the hashes of the states the rig tests, and the hit reaction.
#include <memory>

#include "platform/animation/Animation.h"
#include "platform/core/Object.h"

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
