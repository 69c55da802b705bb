#include "services/MainThreadDispatcher.h"

#include "platform/core/Log.h"

namespace OrvantisSDK {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(action));
}

size_t MainThreadDispatcher::Pending() {
    std::lock_guard lock(g_mutex);
    return g_queue.size();
}

void MainThreadDispatcher::Clear() {
    std::lock_guard lock(g_mutex);
    g_queue.clear();
}

void MainThreadDispatcher::Update() {
    // Only what was queued before this frame's drain runs now, so a self-requeueing action cannot hold it.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        batch.swap(g_queue);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Main thread action failed: {0}", e.what()));
        }
    }
}

}  // namespace OrvantisSDK
