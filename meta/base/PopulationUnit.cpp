/*
 * Sets the state number before the trigger, so the transition it starts reads the new value.
 */
#include "meta/base/PopulationUnit.h"

namespace BasePopulation {

void PopulationUnit::SetAnimState(UnitStates state) {
    Animator* animator = GetAnimator.Get();
    if (!animator) return;
    animator->SetInteger("StateIndex", static_cast<int>(state));
    animator->SetTrigger("NextState");
}

}  // namespace BasePopulation
