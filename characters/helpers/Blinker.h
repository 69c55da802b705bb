#pragma once
// Switches a target off and on for ever, for scenes that want a light or sign to blink.
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class Blinker : public SceneComponent {
public:
    float ActiveTime = 0;
    float DeactiveTime = 0;
    Ref<SceneObject> Target;

    void Start() override { StartRoutine(BlinkIE()); }

private:
    Routine BlinkIE() {
        co_await Wait::Seconds(ActiveTime);
        for (;;) {
            if (Target) Target->SetActive(false);
            co_await Wait::Seconds(DeactiveTime);
            if (Target) Target->SetActive(true);
            co_await Wait::Seconds(ActiveTime);
        }
    }
};
