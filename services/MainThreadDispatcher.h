#pragma once
// Runs actions queued from any thread on the main thread, in a later frame's update.
#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/Object.h"

namespace OrvantisSDK {

class MainThreadDispatcher final : public SceneComponent {
public:
    static void Enqueue(std::function<void()> action);
    static size_t Pending();
    static void Clear();
    void Update() override;
};

}  // namespace OrvantisSDK
