#pragma once
// The enemy's input flags: nothing is read from devices, the soldier brain writes LookOut and Shooting.
#include "characters/HumanoidInput.h"

class BotInput : public HumanoidInput {
public:
    void Update() override {}
};
