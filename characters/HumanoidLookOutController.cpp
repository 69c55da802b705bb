#include "characters/HumanoidLookOutController.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"

Animator* HumanoidLookOutController::GetAnimator() const { return _animator.Get(Owner.Get()); }

void HumanoidLookOutController::StateUpdate() {
    Animator* animator = GetAnimator();
    if (!animator) return;
    HumanoidAnimation* anim = Owner->Animation.Get();
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    bool isIn = info.shortNameHash == anim->HashShort_LookOut_In();
    bool isOut = info.shortNameHash == anim->HashShort_LookOut_Out();
    bool isStay = info.shortNameHash == anim->HashShort_LookOut_Idle();
    if (isIn) LookOutValue = Mathf::Clamp01(info.normalizedTime);
    else if (isOut) LookOutValue = Mathf::Clamp01(1 - info.normalizedTime);

    if (ActionInput) {
        IsTransition = true;
        if (IsLookOut) return;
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
