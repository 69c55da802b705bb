#pragma once
// The enemy's input flags: nothing is read from devices, the soldier brain writes LookOut and Shooting.
// No per-frame hook: there is nothing to poll.
#include "characters/HumanoidInput.h"

class BotInput : public HumanoidInput {};
