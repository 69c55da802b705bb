#pragma once
// A short bounce per footstep; bound to the footstep animation events. Scripted scenes switch its object
// off to silence it.
#include "platform/core/Object.h"

class MainCamerStepShake : public SceneComponent {
public:
    void Shake();
};
