/*
 * Runs a burn on two clocks: a routine counts down the time left, while Update raises the ticks.
 */
#include "combat/damage/SkinnedBodyFire.h"

#include <algorithm>

#include "platform/core/Time.h"

void SkinnedBodyFire::Burn(float duration) {
    if (_burn.IsRunning() && _endTime > 0.5f) {
        _endTime = std::max(_endTime, duration);
        return;
    }
    // A burn in its last 0.5 s is cut without EndEvent, then BurnEvent is raised again.
    if (_burn.IsRunning()) StopRoutine(_burn);
    _endTime = duration;
    _burnTimer = 0;
    _burn = StartRoutine(BurnIE());
}

Routine SkinnedBodyFire::BurnIE() {
    _isBurning = true;
    BurnEvent.Invoke();
    while (_endTime > 0) {
        _endTime -= Time::deltaTime();
        co_await Wait::NextFrame();
    }
    _isBurning = false;
    EndEvent.Invoke();
}

void SkinnedBodyFire::Update() {
    if (!_isBurning) return;
    _burnTimer += Time::deltaTime();
    if (_burnTimer >= BurnTickDelay) {
        // Subtracting keeps the overshoot: 1.03 with a delay of 1 leaves 0.03.
        _burnTimer -= BurnTickDelay;
        BurnTickEvent.Invoke();
    }
}
