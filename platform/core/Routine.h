#pragma once
// Routines: C++20 coroutines owned by the component that started them. They resume on a later frame, after
// a wait in scaled or real seconds, at the fixed step, at the end of the frame, or when a condition holds.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

class Routine;

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, Until, While, FixedStep, EndOfFrame, Child };

struct RoutineState {
    // What the per-frame scan of waits reads, together at the start (32 bytes), the condition right after.
    WaitKind wait = WaitKind::None;
    bool running = false;
    bool done = false;
    bool stopped = false;
    int frame = 0;               // frame the wait began
    double until = 0;            // time the wait ends (scaled or real)
    double waitStartTime = 0;    // scaled time the condition wait began (for the long-wait warning)
    bool warned = false;
    uint32_t slot = 0;           // its place in the scheduler's list, and in the list of frame waits beside it
    std::function<bool()> predicate;
    std::coroutine_handle<> handle;
    Ref<SceneComponent> owner;
    SceneComponent* ownerRaw = nullptr;
    RoutineState* parent = nullptr;  // resumed when this one ends
    RoutineState* child = nullptr;
    // The owner's routines, linked through their states: starting one never allocates a list.
    RoutineState* ownerPrev = nullptr;
    RoutineState* ownerNext = nullptr;
    uint64_t id = 0;
};

// What StartRoutine returns; stop it with StopRoutine. Empty once the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    uint64_t Id() const { return _id; }
    bool operator==(const RoutineHandle& o) const { return _id == o._id; }

private:
    friend class RoutineScheduler;
    friend class SceneComponent;
    explicit RoutineHandle(uint64_t id) : _id(id) {}
    uint64_t _id = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        // Lives in the coroutine frame, so resuming touches one allocation instead of two.
        RoutineState embedded;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from a pool of reused blocks, so a routine start allocates nothing once a block of its
        // size has been freed before (routines live on the main thread).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // co_await of another routine: it starts now (first segment runs at once), the caller resumes when it ends.
    struct ChildAwaiter {
        std::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(std::coroutine_handle<promise_type> parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && {
        auto h = _handle;
        _handle = nullptr;
        return ChildAwaiter{h};
    }

    std::coroutine_handle<promise_type> Release() {
        auto h = _handle;
        _handle = nullptr;
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
    std::coroutine_handle<promise_type> _handle;
};

namespace Wait {
struct Awaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
Awaiter Seconds(float seconds);       // scaled time; 0 still resumes one frame later; never ends at scale 0
Awaiter RealSeconds(float seconds);   // real time
Awaiter NextFrame();
Awaiter EndOfFrame();
Awaiter FixedStep();
Awaiter UntilFunction(std::function<bool()> predicate);
Awaiter WhileFunction(std::function<bool()> predicate);

// GCC 12 destroys a closure temporary written inside a co_await expression twice. Harmless when the closure
// only captures pointers and plain values; for anything else (shared_ptr, strings, functions) name the
// lambda first: `auto ready = [p] { ... }; co_await Wait::Until(ready);`.
template <class F>
Awaiter Until(F&& predicate) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>,
                  "name this predicate before co_await: its temporary would be destroyed twice");
    return UntilFunction(std::function<bool()>(predicate));
}
template <class F>
Awaiter While(F&& predicate) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>,
                  "name this predicate before co_await: its temporary would be destroyed twice");
    return WhileFunction(std::function<bool()>(predicate));
}
}  // namespace Wait

// Owned by the engine; exposed for the frame loop and tests.
class RoutineScheduler {
public:
    static RoutineHandle Start(SceneComponent* owner, Routine routine);
    static void Stop(const RoutineHandle& handle);
    static void StopAll(SceneComponent* owner);
    static bool IsRunning(uint64_t id);
    // Frame phases.
    static void ResumeFrameWaits();   // next frame, seconds, real seconds, until, while
    static void ResumeFixedStep();
    static void ResumeEndOfFrame();
    static void Collect();            // frees finished and stopped routines
    static size_t ActiveCount();
    static void Reset();              // drops every routine (engine shutdown)
    // Coroutine frame blocks the pool holds for reuse.
    static size_t PooledFrames();
    // Time after which a condition wait logs one warning.
    static constexpr double LongWaitSeconds = 30.0;
};

// Convenience on components (defined in Routine.cpp).
RoutineHandle StartRoutine(SceneComponent* owner, Routine routine);
void StopRoutine(SceneComponent* owner, const RoutineHandle& handle);
void StopAllRoutines(SceneComponent* owner);
