#pragma once
// Holds the global time scale at its value every frame while enabled.
#include "platform/core/Object.h"
#include "platform/core/Time.h"

class Slowmotion : public SceneComponent {
public:
    float TimeScale = 1;

    void Update() override { Time::SetTimeScale(TimeScale); }
    void Set(float timeScale) { TimeScale = timeScale; }
};
