#pragma once
// Activates or deactivates a list of objects after a delay; every call waits on its own.
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class DelayedActivate : public SceneComponent {
public:
    std::vector<Ref<SceneObject>> Targets;

    void Activate(float delay) { StartRoutine(SetIE(delay, true)); }
    void Deactivate(float delay) { StartRoutine(SetIE(delay, false)); }

private:
    Routine SetIE(float delay, bool active) {
        co_await Wait::Seconds(delay);
        for (auto& target : Targets)
            if (target) target->SetActive(active);
    }
};
