/*
 * Copies the lean from an animator parameter on each StateUpdate and calls StateChanged when
 * IsLookOut flips.
 */
#include "characters/HumanoidLookOutControllerA.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "platform/animation/AnimatorParameter.h"

namespace {
const AnimatorParameter kLookOutValueA("LookOutValueA");  // read every frame
}  // namespace

void HumanoidLookOutControllerA::StateUpdate() {
    Animator* animator = Owner && Owner->Animation ? Owner->Animation->GetAnimator.Get() : nullptr;
    if (!animator) return;
    LookOutValue = kLookOutValueA.GetFloat(*animator);
    // On at exactly 1, off at 0 or below; in between, as at 0.5, IsLookOut keeps its last value.
    if (LookOutValue == 1.0f && !IsLookOut) {
        IsLookOut = true;
        StateChanged();
    }
    if (IsLookOut && LookOutValue <= 0) {
        IsLookOut = false;
        StateChanged();
    }
    IsTransition = LookOutValue > 0;
}
