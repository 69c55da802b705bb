/*
 * Turns the animation state now playing into the lean of a character. Each StateUpdate first takes
 * LookOutValue from the progress of the in or out clip, then follows ActionInput: IsLookOut goes
 * on once the idle state is reached and off when the input ends, with StateChanged called at both
 * changes.
 */
#include "characters/HumanoidLookOutController.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"

namespace {
// The lean clips' short names, as HumanoidAnimation has them: kept here, so the hub's animation part is
// not read every frame for three constants.
const int kHashIn = Animator::StringToHash("In");
const int kHashOut = Animator::StringToHash("Out");
const int kHashStay = Animator::StringToHash("Idle");
}  // namespace

Animator* HumanoidLookOutController::GetAnimator() const { return _animator.Get(Owner.Get()); }

void HumanoidLookOutController::StateUpdate() {
    Animator* animator = GetAnimator();
    if (!animator) return;
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    bool isIn = info.shortNameHash == kHashIn;
    bool isOut = info.shortNameHash == kHashOut;
    bool isStay = info.shortNameHash == kHashStay;
    // Clamped because normalised time can run past 1; the out clip counts backwards, so 0.25 gives
    // 0.75.
    if (isIn) LookOutValue = Mathf::Clamp01(info.normalizedTime);
    else if (isOut) LookOutValue = Mathf::Clamp01(1 - info.normalizedTime);

    if (ActionInput) {
        IsTransition = true;
        if (IsLookOut) return;
        // A fade still in progress does not count as fully out.
        if (isStay && !animator->IsInTransition(0)) {
            LookOutValue = 1;
            IsLookOut = true;
            StateChanged();
        }
        return;
    }
    if (!isIn && !isOut && !isStay) LookOutValue = 0;
    else IsTransition = false;
    if (IsLookOut) {
        IsLookOut = false;
        StateChanged();
    }
}
