#pragma once
// Brings work from other threads to the main thread: any thread queues an action, and every dispatcher
// runs the queue empty in its Update. The queue is process-wide, so actions queued while no dispatcher
// runs wait for the next one.
#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class UTDispatcher : public SceneComponent {
public:
    using Action = std::function<void()>;

    // Survive scene loads (the instance only).
    bool DontDestroy = true;

    // True while the instance is alive. Safe from any thread.
    static bool Exists();
    // The live instance; throws std::runtime_error("UTDispatcher not found") when there is none.
    static UTDispatcher& Instance();

    // Each form throws "UTDispatcher not found" (and queues nothing) when no dispatcher is alive.
    static void Enqueue(Action action);
    // Starts the routine on the dispatcher's own object when the action runs.
    static void Enqueue(Routine routine);
    // Runs function and hands its result to callback, both on the main thread.
    template <class T>
    static void Enqueue(std::function<T()> function, std::function<void(T)> callback) {
        Enqueue(Action([function = std::move(function), callback = std::move(callback)] {
            T result = function();
            if (callback) callback(std::move(result));
        }));
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Runs queued actions until the queue is empty; an action that throws is logged and the next one runs.
    static void Drain();
    static size_t PendingCount();
};
