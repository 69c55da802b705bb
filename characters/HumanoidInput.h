#pragma once
// The two flags a brain drives a character with. Brains that compute them each frame derive from this and
// override Update.
#include "platform/core/Object.h"

class HumanoidInput : public SceneComponent {
public:
    bool LookOut = false;   // lean out of cover, raise the weapon
    bool Shooting = false;  // trigger held
};
