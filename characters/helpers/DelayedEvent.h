#pragma once
// Raises its event a fixed time after each call; calls overlap rather than restart.
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class DelayedEvent : public SceneComponent {
public:
    float Delay = 0;
    SceneEvent<> CallEvent;

    void Call() { StartRoutine(CallIE()); }

private:
    Routine CallIE() {
        co_await Wait::Seconds(Delay);
        CallEvent.Invoke();
    }
};
