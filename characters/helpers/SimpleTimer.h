#pragma once
// Counts frame time and raises its event from TriggerValue on: once, or (without Once) every frame after,
// since the count is never reset.
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

class SimpleTimer : public SceneComponent {
public:
    float TriggerValue = 50;
    bool Once = true;
    SceneEvent<> Event;
    float Timer = 0;

    void Update() override {
        Timer += Time::deltaTime();
        if (Timer >= TriggerValue) CallEvent();
    }
    void CallEvent() {
        if (_called && Once) return;
        _called = true;
        Event.Invoke();
    }

private:
    bool _called = false;
};
