#pragma once
// Raises an event when its target comes within a radius and another when it leaves (once per crossing).
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class HelicopterTrigger : public SceneComponent {
public:
    Ref<Transform> Target;
    float Radius = 10;
    SceneEvent<> OnEnterEvent;
    SceneEvent<> OnExitEvent;

    void Update() override {
        Transform* target = Target.Get();
        if (!target) return;
        if ((target->position() - transform()->position()).magnitude() < Radius) {
            if (!isEnterCalled) OnEnterEvent.Invoke();
            isEnterCalled = true;
            isExitCalled = false;
        } else {
            if (!isExitCalled) OnExitEvent.Invoke();
            isExitCalled = true;
            isEnterCalled = false;
        }
    }

    bool isEnterCalled = false;
    bool isExitCalled = false;
};
