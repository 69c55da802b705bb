/*
 * Each kill is timed against the one before it, and a kill that extends a series restarts the slow
 * motion and raises the event.
 */
#include "actors/player/KillSeriesController.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

// With MinKillTime 2, kills at 1, 2.5 and 5 seconds count 1, 2, 1, as 5 is not below 4.5.
void KillSeriesController::OnKill() {
    const float now = Time::time();
    // The very first kill never continues a series, even in the level's first seconds.
    if (_killCounter > 0 && now < _lastKillTime + MinKillTime) {
        ++_killCounter;
        if (_killCounter > 1) {
            // An older routine would set the speed back to 1 in the middle of the new slow motion.
            StopAllRoutines();
            StartRoutine(SeriesSlowMotionIE());
            Log::Info("KillCounter: " + std::to_string(_killCounter));
            SeriesEvent.Invoke(_killCounter);
        }
    } else {
        _killCounter = 1;
    }
    _lastKillTime = now;
}

Routine KillSeriesController::SeriesSlowMotionIE() {
    Time::SetTimeScale(TestSlowMoValue);
    float left = TestSlowMoTime;
    while (left > 0) {
        co_await Wait::NextFrame();
        left -= Time::deltaTime();
    }
    Time::SetTimeScale(1);
}

// A routine cut short by disabling never reaches its own reset.
void KillSeriesController::OnDisable() { Time::SetTimeScale(1); }
