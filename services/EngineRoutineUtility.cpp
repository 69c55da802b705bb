#include "services/EngineRoutineUtility.h"

#include "platform/Time.h"

namespace OrvantisSDK {

RealtimeWait::RealtimeWait(float seconds) : _end(Time::realtimeSinceStartup() + seconds) {}
bool RealtimeWait::IsDone() const { return _skipped || Time::realtimeSinceStartup() >= _end; }
float RealtimeWait::Remaining() const {
    return _skipped ? -1.0f : static_cast<float>(_end - Time::realtimeSinceStartup());
}

Routine EngineRoutineUtility::WaitRealtime(std::shared_ptr<RealtimeWait> wait) {
    co_await Wait::Until([wait] { return wait->IsDone(); });
}

Routine EngineRoutineUtility::CallMethodWithDelay(float delay, std::function<void()> action) {
    auto wait = std::make_shared<RealtimeWait>(delay);
    co_await Wait::Until([wait] { return wait->IsDone(); });
    if (action) action();
}

RoutineHandle EngineRoutineUtility::StartRoutineWithDelay(SceneComponent* host, float delay, std::function<void()> action) {
    if (!host) return {};
    return host->StartRoutine(CallMethodWithDelay(delay, std::move(action)));
}

}  // namespace OrvantisSDK
