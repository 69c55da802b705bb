/*
 * Polls the animator in LateUpdate and turns each change in the answer of Matches into an enter or
 * exit event. A missing animator or a layer out of range reads as not in the state, so losing the
 * animator while inside raises ExitEvent.
 */
#include "characters/helpers/AnimatorStateEvent.h"

void AnimatorStateEvent::Awake() {
    if (!GetAnimator) GetAnimator = GetComponent<Animator>();
}

bool AnimatorStateEvent::Matches() const {
    Animator* a = GetAnimator.Get();
    if (!a || !a->isInitialized() || Layer < 0 || Layer >= a->layerCount() || State.empty()) return false;
    const int hash = Animator::StringToHash(State);
    AnimatorStateInfo current = a->GetCurrentAnimatorStateInfo(Layer);
    if (current.fullPathHash == hash || current.shortNameHash == hash) {
        // Leaving through a transition still counts as in the state until the transition ends.
        return true;
    }
    if (!a->IsInTransition(Layer)) return false;
    AnimatorStateInfo next = a->GetNextAnimatorStateInfo(Layer);
    return next.fullPathHash == hash || next.shortNameHash == hash;
}

void AnimatorStateEvent::LateUpdate() {
    const bool now = Matches();
    if (now == _inState) return;
    // Stored before the events go out, so a listener that asks IsInState gets the new answer.
    _inState = now;
    if (now)
        EnterEvent.Invoke(Key);
    else
        ExitEvent.Invoke(Key);
}
