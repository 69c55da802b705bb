/*
 * Passes actions from any thread to the main thread through one locked queue, which the
 * dispatcher's Update drains. Enqueue checks for a live instance before it pushes. The instance
 * and the queue have separate locks, and neither is held while an action runs.
 */
#include "frame/UTDispatcher.h"

#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "platform/core/Log.h"

namespace {
// The instance pointer is guarded by its own lock: worker threads test it, the main thread sets and
// clears it (clearing happens in OnDestroy, before the object is freed).
std::mutex g_instanceMutex;
UTDispatcher* g_instance = nullptr;

std::mutex g_queueMutex;
std::deque<UTDispatcher::Action>& Queue() {
    static std::deque<UTDispatcher::Action> q;
    return q;
}

void Push(UTDispatcher::Action action) {
    std::lock_guard lock(g_queueMutex);
    Queue().push_back(std::move(action));
}

bool Pop(UTDispatcher::Action& out) {
    std::lock_guard lock(g_queueMutex);
    if (Queue().empty()) return false;
    out = std::move(Queue().front());
    Queue().pop_front();
    return true;
}
}  // namespace

bool UTDispatcher::Exists() {
    std::lock_guard lock(g_instanceMutex);
    return g_instance != nullptr;
}

UTDispatcher& UTDispatcher::Instance() {
    std::lock_guard lock(g_instanceMutex);
    if (!g_instance) throw std::runtime_error("UTDispatcher not found");
    return *g_instance;
}

void UTDispatcher::Enqueue(Action action) {
    // Called only for its exception when no dispatcher lives.
    Instance();
    Push(std::move(action));
}

void UTDispatcher::Enqueue(Routine routine) {
    Instance();
    // std::function needs a copyable callable, so the routine is held through a shared pointer and
    // moved out when the action runs.
    auto shared = std::make_shared<Routine>(std::move(routine));
    Push([shared] { Instance().StartRoutine(std::move(*shared)); });
}

void UTDispatcher::Awake() {
    {
        std::lock_guard lock(g_instanceMutex);
        // The first dispatcher stays the instance; a later one still drains the queue.
        if (g_instance) return;
        g_instance = this;
    }
    if (DontDestroy) DontDestroyOnLoad(gameObject());
}

void UTDispatcher::Update() { Drain(); }

void UTDispatcher::OnDestroy() {
    std::lock_guard lock(g_instanceMutex);
    if (g_instance == this) g_instance = nullptr;
}

void UTDispatcher::Drain() {
    Action action;
    // Pop has released the lock by now, so an action may enqueue more, and those run in this same
    // call.
    while (Pop(action)) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Info(fmt::format("UTDispatcher action failed: {0}", e.what()));
        } catch (...) {
            Log::Info("UTDispatcher action failed: unknown exception");
        }
        // Frees what the action captured before the next one is taken.
        action = nullptr;
    }
}

size_t UTDispatcher::PendingCount() {
    std::lock_guard lock(g_queueMutex);
    return Queue().size();
}
