#pragma once
// Reads the lean-out from the curve parameter "LookOutValueA" of the lean clips.
#include "characters/LookOutController.h"

class Humanoid;

class HumanoidLookOutControllerA : public LookOutController {
public:
    Ref<Humanoid> Owner;
    void StateUpdate() override;
};
