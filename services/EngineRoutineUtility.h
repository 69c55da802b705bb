#pragma once
// Delayed calls in real time (they run at time scale 0 too), and a real-time wait that can be cut short.
#include <functional>
#include <memory>

#include "platform/core/Routine.h"

namespace OrvantisSDK {

// A real-time wait. Skip makes the remaining time negative, so it ends at its next check.
class RealtimeWait {
public:
    explicit RealtimeWait(float seconds);
    bool IsDone() const;
    float Remaining() const;
    void Skip() { _skipped = true; }

private:
    double _end;
    bool _skipped = false;
};

class EngineRoutineUtility {
public:
    static Routine CallMethodWithDelay(float delay, std::function<void()> action);
    static RoutineHandle StartRoutineWithDelay(SceneComponent* host, float delay, std::function<void()> action);
    static void Skip(const std::shared_ptr<RealtimeWait>& wait) {
        if (wait) wait->Skip();
    }
};

}  // namespace OrvantisSDK
