/*
 * Drives the global time scale through one routine: fall, hold, rise. Call restarts that routine
 * from normal speed, while CallAdditive lengthens the hold already running. _slowPower is the
 * depth of the effect, 0 at normal speed and 1 at full slowness, and _endTime is the hold still
 * left.
 */
#include "actors/player/SlowmotionController.h"

#include <algorithm>

#include "platform/core/Time.h"

SlowmotionController* SlowmotionController::Instance() {
    // An instance placed in the scene is preferred, which keeps its tuned values; a default one is
    // created if none is found.
    if (!_instance) _instance = FindObjectOfType<SlowmotionController>();
    if (!_instance) _instance = SceneObject::Create("SlowmotionController")->AddComponent<SlowmotionController>();
    return _instance.Get();
}

void SlowmotionController::Call(float duration) { Instance()->CallInternal(duration); }
void SlowmotionController::CallAdditive(float duration) { Instance()->CallAdditiveInternal(duration); }

void SlowmotionController::CallInternal(float duration) {
    StopRoutine(_cor);
    _slowPower = 0;
    Time::SetTimeScale(1);
    _endTime = duration;
    _started = true;
    _cor = StartRoutine(SlowIE());
}

void SlowmotionController::CallAdditiveInternal(float duration) {
    // During the rise _endTime is already 0, so a new request starts over.
    if (!_started || _endTime <= 0.05f) {
        CallInternal(duration);
        return;
    }
    // Takes the longer hold, not the sum: with 2 s left, a call for 3 gives 3 and a call for 1
    // changes nothing.
    if (duration > _endTime) _endTime = duration;
}

void SlowmotionController::ResetTime() {
    _slowPower = 0;
    Time::SetTimeScale(1);
}

Routine SlowmotionController::SlowIE() {
    while (_slowPower < 1) {
        // Unscaled time keeps the fall from being stretched by the slowdown it causes.
        _slowPower = std::min(1.0f, _slowPower + (FallTime > 0 ? Time::unscaledDeltaTime() / FallTime : 1));
        Time::SetTimeScale(MinScale + rangeForScale() * FallCurve.Evaluate(_slowPower));
        co_await Wait::NextFrame();
    }
    while (_endTime > 0) {
        _endTime -= Time::unscaledDeltaTime();
        co_await Wait::NextFrame();
    }
    _endTime = 0;
    while (_slowPower > 0) {
        _slowPower = std::max(0.0f, _slowPower - (UpTime > 0 ? Time::unscaledDeltaTime() / UpTime : 1));
        Time::SetTimeScale(MinScale + rangeForScale() * UpCurve.Evaluate(1 - _slowPower));
        co_await Wait::NextFrame();
    }
    _slowPower = 0;
    Time::SetTimeScale(1);
}

void SlowmotionController::OnDestroy() {
    // Gone with its scene in the middle of a slow motion: the next scene starts at normal speed.
    if (_cor.IsRunning() || _slowPower > 0) Time::SetTimeScale(1);
}
