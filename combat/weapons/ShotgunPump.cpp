/*
 * Runs one slide cycle as a routine, raising events at its start, at full travel and at its end. A
 * new action first cancels the running one and returns the part to OriginPos, so cycles do not
 * overlap.
 */
#include "combat/weapons/ShotgunPump.h"

#include <algorithm>

#include "platform/core/Time.h"

void ShotgunPump::Action(float delay) {
    CancelAction();
    _actionCor = StartRoutine(ActionIE(delay));
}

void ShotgunPump::CancelAction() {
    StopRoutine(_actionCor);
    _actionCor = RoutineHandle();
    transform()->SetLocalPosition(OriginPos);
}

Routine ShotgunPump::ActionIE(float delay) {
    co_await Wait::Seconds(delay);
    StartActionEvent.Invoke();
    // A zero slide time snaps out and back.
    const float speed = SlideTime > 0 ? 2 / SlideTime : 1e9f;
    float v = 0;
    while (v < 1) {
        v = std::min(1.0f, v + Time::deltaTime() * speed);
        transform()->SetLocalPosition(OriginPos + SlideOffset * std::clamp(v, 0.0f, 1.0f));
        co_await Wait::NextFrame();
    }
    MidActionEvent.Invoke();
    while (v > 0) {
        v = std::max(0.0f, v - Time::deltaTime() * speed);
        transform()->SetLocalPosition(OriginPos + SlideOffset * std::clamp(v, 0.0f, 1.0f));
        co_await Wait::NextFrame();
    }
    // Cleared before the event, so the handle of an action started by a listener is not
    // overwritten.
    _actionCor = RoutineHandle();
    EndActionEvent.Invoke();
}
