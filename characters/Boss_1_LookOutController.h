#pragma once
// The boss never ducks: its rig reads as fully leaned out at every update, without announcing a change.
#include "characters/LookOutController.h"

class Boss_1_LookOutController : public LookOutController {
public:
    void StateUpdate() override {
        LookOutValue = 1;
        IsLookOut = true;
        IsTransition = true;
        ActionInput = true;
    }
};
