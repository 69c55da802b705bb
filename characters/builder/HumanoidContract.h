#pragma once
// What the humanoid rig needs of its animator controller: the layers, states, parameters and events that
// the rig's code plays, polls and waits on. A character model is only usable when its controller meets it.
#include "platform/animation/AnimatorValidator.h"

AnimatorContract HumanoidAnimatorContract();
