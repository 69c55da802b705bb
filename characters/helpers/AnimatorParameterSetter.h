/*
 * Splits setting a bool into two one-argument methods, so an event carrying a string can drive
 * either; without an animator both do nothing.
 */
#pragma once
// Lets scene events switch animator flags without code.
#include <string>

#include "platform/animation/Animation.h"
#include "platform/core/Object.h"

class AnimatorParameterSetter : public SceneComponent {
public:
    Ref<Animator> GetAnimator;

    void SetBoolTrue(const std::string& name) {
        if (GetAnimator) GetAnimator->SetBool(name, true);
    }
    void SetBoolFalse(const std::string& name) {
        if (GetAnimator) GetAnimator->SetBool(name, false);
    }
};
