#pragma once
// Sets the platform's frame rate when enabled.
#include "platform/core/Object.h"
#include "platform/core/Os.h"

class FpsSetter : public SceneComponent {
public:
    int TargetFPS = 60;

    void OnEnable() override { Os::SetTargetFrameRate(TargetFPS); }
};
