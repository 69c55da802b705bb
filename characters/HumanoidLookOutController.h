#pragma once
// Reads the lean-out from the base layer's state names and normalised time.
#include "characters/HumanoidAnimation.h"
#include "characters/LookOutController.h"

class Humanoid;
class Animator;

class HumanoidLookOutController : public LookOutController {
public:
    Ref<Humanoid> Owner;
    void StateUpdate() override;

private:
    Animator* GetAnimator() const;
    RigAnimator _animator;
};
