/*
 * Runs an action after a wait measured on the real-time clock, either as a bare routine or started
 * on a host component.
 */
#include "services/EngineRoutineUtility.h"

#include "platform/core/Time.h"

namespace OrvantisSDK {

RealtimeWait::RealtimeWait(float seconds) : _end(Time::realtimeSinceStartup() + seconds) {}
bool RealtimeWait::IsDone() const { return _skipped || Time::realtimeSinceStartup() >= _end; }
// Negative once skipped or overdue.
float RealtimeWait::Remaining() const {
    return _skipped ? -1.0f : static_cast<float>(_end - Time::realtimeSinceStartup());
}

Routine EngineRoutineUtility::CallMethodWithDelay(float delay, std::function<void()> action) {
    // The coroutine frame owns the wait, so the raw pointer in the predicate stays valid while
    // suspended.
    auto wait = std::make_shared<RealtimeWait>(delay);
    // GCC 12 may destroy a co_await temporary twice: capture nothing that owns.
    co_await Wait::Until([w = wait.get()] { return w->IsDone(); });
    if (action) action();
}

RoutineHandle EngineRoutineUtility::StartRoutineWithDelay(SceneComponent* host, float delay, std::function<void()> action) {
    // Without a host the action never runs and the handle is empty.
    if (!host) return {};
    return host->StartRoutine(CallMethodWithDelay(delay, std::move(action)));
}

}  // namespace OrvantisSDK
