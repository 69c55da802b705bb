/*
 * Runs two clocks joined by _isActive: the ActivationIE routine counts _endTime down and raises
 * the start and end events, while Update counts _tickTimer and deals the damage.
 */
#include "combat/damage/DamageArea.h"

#include <algorithm>

#include "combat/damage/SphericalDamageTool.h"
#include "platform/core/Time.h"

void DamageArea::OnEnable() {
    if (ActiveOnEnable) Activate(-1);
}

void DamageArea::Activate(float duration) {
    // Extends a timed run instead of restarting it: with 3 s left, a call for 5 gives 5 and a call
    // for 2 keeps 3. An endless run holds a negative _endTime, so it fails this test and is
    // restarted.
    if (_activation.IsRunning() && duration > 0 && _endTime > 0.5f) {
        _endTime = std::max(_endTime, duration);
        return;
    }
    if (_activation.IsRunning()) StopRoutine(_activation);
    _endTime = duration;
    _tickTimer = 0;
    _activation = StartRoutine(ActivationIE());
}

Routine DamageArea::ActivationIE() {
    _isActive = true;
    StartEvent.Invoke();
    while (_endTime < 0) co_await Wait::NextFrame();  // without end: until stopped
    while (true) {
        _endTime = std::max(0.0f, _endTime - Time::deltaTime());
        if (_endTime <= 0) break;
        co_await Wait::NextFrame();
    }
    _isActive = false;
    EndEvent.Invoke();
}

void DamageArea::Deactive() {
    if (_activation.IsRunning()) StopRoutine(_activation);
    // The stopped routine no longer reaches its own EndEvent, so it is raised here; after a
    // natural end _isActive is already false and it is not repeated.
    if (_isActive) EndEvent.Invoke();
    _isActive = false;
}

void DamageArea::Update() {
    if (!_isActive) return;
    _tickTimer += Time::deltaTime();
    if (_tickTimer >= DamageTickDelay) {
        // Keeps the overshoot: with a 1 s delay, 1.05 leaves 0.05 towards the next tick.
        _tickTimer -= DamageTickDelay;
        SphericalDamageTool::Cast(transform()->position(), Radius, DamagePerTick, DamageType, transform());
        TickEvent.Invoke();
    }
}
