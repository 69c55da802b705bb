#pragma once
// A clean view of leaning out of cover: fully out, how far, and whether a lean-out is wanted or under way.
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class LookOutController : public SceneComponent {
public:
    bool IsLookOut = false;
    float LookOutValue = 0;
    bool IsTransition = false;
    // The wish to lean out, written by the cover controller.
    bool ActionInput = false;
    SceneEvent<bool> LookOutEvent;

    virtual void StateUpdate() {}
    virtual void StateChanged() { LookOutEvent.Invoke(IsLookOut); }

    void ForceOut();
    void ForceHide();
};
