#include "platform/core/Routine.h"

#include <algorithm>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define RIDGELINE_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define RIDGELINE_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define RIDGELINE_POOL_POISON(p, n) ((void)(p), (void)(n))
#define RIDGELINE_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {
// Freed coroutine frames by size in steps of 64 bytes up to 4 KiB, for the next routine of that size; larger
// frames go to the heap. A pooled block is poisoned for the address sanitizer (but for its link) until it is
// handed out again.
constexpr size_t kFrameStep = 64;
constexpr size_t kFrameSizes = 64;
struct FreeFrame {
    FreeFrame* next;
};
struct FramePool {
    FreeFrame* free[kFrameSizes] = {};
    size_t pooled = 0;
    // The common sizes start with blocks in hand, so that a fight's first crowd of routines of one kind (every
    // impact's life, every soldier's step) allocates nothing either; beyond them the pool grows as before.
    static constexpr size_t kPrefilledSizes = 16;  // up to 1 KiB
    static constexpr size_t kPrefilledBlocks = 32;
    FramePool() {
        for (size_t index = 1; index <= kPrefilledSizes; ++index)
            for (size_t i = 0; i < kPrefilledBlocks; ++i) {
                auto* block = static_cast<FreeFrame*>(::operator new(index * kFrameStep));
                block->next = free[index - 1];
                free[index - 1] = block;
                ++pooled;
                RIDGELINE_POOL_POISON(block + 1, index * kFrameStep - sizeof(FreeFrame));
            }
    }
};
FramePool& Frames() {
    static FramePool pool;  // never destroyed: frames may be freed during static destruction
    return pool;
}
size_t FrameSizeIndex(size_t size) { return (size + kFrameStep - 1) / kFrameStep; }  // 1.. for a pooled size

// What the per-frame scan needs to pass over a routine whose wait cannot end this frame, as its last wait set it,
// kept in a dense list beside `active` (one entry per routine, at the same place): the scan reads a routine's
// own state only when this entry says its wait may be over, or the wait is a condition or a child.
struct FrameWait {
    int frame = 0;
    WaitKind kind = WaitKind::None;
    double until = 0;
};

struct SchedulerData {
    // In the order they started, which is the order of their ids.
    std::vector<RoutineState*> active;
    std::vector<FrameWait> waits;  // beside `active`
    std::vector<RoutineState*> dead;  // Collect's scratch, kept so that collecting does not allocate
    uint64_t nextId = 1;
    uint64_t fixedStepIndex = 0;
    uint64_t passSerial = 0;
    // Whether some routine may be waiting for a fixed step or the end of the frame: without one, those
    // passes skip the walk over every routine.
    bool mayWaitFixed = false;
    bool mayWaitEnd = false;
    bool needsCollect = false;
    bool collecting = false;
};
SchedulerData& Data() {
    static SchedulerData d = [] {
        SchedulerData made;
        made.active.reserve(1024);  // a crowded level's routines at once, without growing mid-fight
        made.waits.reserve(1024);
        made.dead.reserve(1024);
        return made;
    }();
    return d;
}

RoutineState* Find(uint64_t id) {
    auto& a = Data().active;
    auto it = std::lower_bound(a.begin(), a.end(), id, [](const RoutineState* st, uint64_t v) { return st->id < v; });
    return it != a.end() && (*it)->id == id ? *it : nullptr;
}

const char* OwnerName(RoutineState* st) {
    SceneComponent* c = st->owner.Get();
    return c && c->gameObject() ? c->gameObject()->name.c_str() : "<destroyed>";
}

void MarkStopped(RoutineState* st) {
    if (st->stopped || st->done) return;
    st->stopped = true;
    Data().needsCollect = true;
    if (st->child) MarkStopped(st->child);
}

void ResumeState(RoutineState* st) {
    st->wait = WaitKind::None;
    if (st->predicate) st->predicate = nullptr;
    st->running = true;
    st->handle.resume();
    // The routine (or a parent resumed by symmetric transfer) is now suspended or finished.
}

// Resumes the routines waiting for a pass of that kind since before the pass counted `serial`; `mayWait` is
// lowered, then raised again by each routine still (or newly) waiting for one.
void ResumePassWaits(WaitKind kind, uint64_t serial, bool& mayWait) {
    if (!mayWait) return;
    mayWait = false;
    auto& d = Data();
    const size_t n = d.active.size();
    for (size_t i = 0; i < n; ++i) {
        if (d.waits[i].kind != kind) continue;  // its last wait was another kind (see FrameWait)
        RoutineState* st = d.active[i];
        if (st->done || st->stopped || st->wait != kind) continue;
        if (!st->running && st->until < static_cast<double>(serial)) ResumeState(st);
        else mayWait = true;
    }
}

// The wait it was given of the same condition for too long: tell once who is stuck.
void CheckLongWait(RoutineState* st) {
    if (st->warned) return;
    if (Time::timeAsDouble() - st->waitStartTime >= RoutineScheduler::LongWaitSeconds) {
        st->warned = true;
        // Put together in place: a level's stuck waits are told mid-fight, where nothing should allocate.
        char line[256];
        const auto written = fmt::format_to_n(line, sizeof line, "Routine on '{0}' has waited on the same condition for {1} s",
                                              OwnerName(st), static_cast<int>(RoutineScheduler::LongWaitSeconds));
        Log::Warning(std::string_view(line, std::min(written.size, sizeof line)), st->owner ? st->owner->gameObject() : nullptr);
    }
}
}  // namespace

// ---- promise

void* Routine::promise_type::operator new(std::size_t size) {
    const size_t index = FrameSizeIndex(size);
    if (index == 0 || index > kFrameSizes) return ::operator new(size);
    FreeFrame*& head = Frames().free[index - 1];
    if (FreeFrame* block = head) {
        RIDGELINE_POOL_UNPOISON(block + 1, index * kFrameStep - sizeof(FreeFrame));
        head = block->next;
        --Frames().pooled;
        return block;
    }
    return ::operator new(index * kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const size_t index = FrameSizeIndex(size);
    if (index == 0 || index > kFrameSizes) return ::operator delete(frame);
    auto* block = static_cast<FreeFrame*>(frame);
    block->next = Frames().free[index - 1];
    Frames().free[index - 1] = block;
    ++Frames().pooled;
    // The link stays readable, so the leak checker sees every pooled block as held.
    RIDGELINE_POOL_POISON(block + 1, index * kFrameStep - sizeof(FreeFrame));
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Exception in routine on '{0}': {1}", state ? OwnerName(state) : "?", e.what()));
    } catch (...) {
        Log::Error(fmt::format("Exception in routine on '{0}'", state ? OwnerName(state) : "?"));
    }
}

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    RoutineState* st = h.promise().state;
    if (!st) return;
    st->done = true;
    st->running = false;
    Data().needsCollect = true;
    RoutineState* parent = st->parent;
    if (parent) {
        parent->child = nullptr;
        st->parent = nullptr;
        if (!parent->stopped && !parent->done && parent->wait == WaitKind::Child) {
            // Resume the waiting parent right away, as if the child were a plain call.
            parent->wait = WaitKind::None;
            parent->running = true;
            parent->handle.resume();
        }
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_handle) _handle.destroy();
        _handle = o._handle;
        o._handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();  // never started
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parentHandle) {
    RoutineState* parent = parentHandle.promise().state;
    SceneComponent* owner = parent ? parent->owner.Get() : nullptr;
    if (!owner) {
        child.destroy();
        return false;
    }
    RoutineHandle h = RoutineScheduler::Start(owner, Routine(child));
    RoutineState* cs = Find(h.Id());
    if (!cs || cs->done || cs->stopped) {
        // Finished within its first segment: carry on without suspending.
        parent->running = true;
        return false;
    }
    parent->wait = WaitKind::Child;
    Data().waits[parent->slot].kind = WaitKind::Child;
    parent->child = cs;
    parent->running = false;
    parent->waitStartTime = Time::timeAsDouble();
    cs->parent = parent;
    return true;
}

// ---- waits

void Wait::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* st = h.promise().state;
    if (!st) return;
    st->running = false;
    st->wait = kind;
    st->frame = Time::frameCount();
    st->warned = false;
    st->waitStartTime = Time::timeAsDouble();
    switch (kind) {
        case WaitKind::Seconds: st->until = Time::timeAsDouble() + amount; break;
        case WaitKind::RealSeconds: st->until = Time::realtimeSinceStartup() + amount; break;
        case WaitKind::FixedStep:
            st->until = static_cast<double>(Data().fixedStepIndex);
            Data().mayWaitFixed = true;
            break;
        case WaitKind::EndOfFrame:
            st->until = static_cast<double>(Data().passSerial);
            Data().mayWaitEnd = true;
            break;
        default: break;
    }
    if (predicate) st->predicate = std::move(predicate);
    Data().waits[st->slot] = FrameWait{st->frame, kind, st->until};
}

namespace Wait {
Awaiter Seconds(float s) { return {WaitKind::Seconds, s, nullptr}; }
Awaiter RealSeconds(float s) { return {WaitKind::RealSeconds, s, nullptr}; }
Awaiter NextFrame() { return {WaitKind::NextFrame, 0, nullptr}; }
Awaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, nullptr}; }
Awaiter FixedStep() { return {WaitKind::FixedStep, 0, nullptr}; }
Awaiter UntilFunction(std::function<bool()> p) { return {WaitKind::Until, 0, std::move(p)}; }
Awaiter WhileFunction(std::function<bool()> p) { return {WaitKind::While, 0, std::move(p)}; }
}  // namespace Wait

// ---- scheduler

bool RoutineHandle::IsRunning() const { return RoutineScheduler::IsRunning(_id); }

RoutineHandle RoutineScheduler::Start(SceneComponent* owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->IsAlive() || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::Warning(fmt::format("Routine couldn't be started because the object '{0}' is inactive",
                                 owner && owner->gameObject() ? owner->gameObject()->name : std::string("?")),
                     owner ? owner->gameObject() : nullptr);
        h.destroy();
        return {};
    }
    auto& d = Data();
    RoutineState* st = &h.promise().embedded;
    st->handle = h;
    st->owner = Ref<SceneComponent>(owner);
    st->ownerRaw = owner;
    st->id = d.nextId++;
    h.promise().state = st;
    st->slot = static_cast<uint32_t>(d.active.size());
    d.active.push_back(st);
    d.waits.emplace_back();
    st->ownerNext = owner->_routines;
    if (st->ownerNext) st->ownerNext->ownerPrev = st;
    owner->_routines = st;
    RoutineHandle handle(st->id);
    ResumeState(st);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (RoutineState* st = Find(handle.Id())) MarkStopped(st);
}

void RoutineScheduler::StopAll(SceneComponent* owner) {
    if (!owner) return;
    for (RoutineState* st = owner->_routines; st; st = st->ownerNext) MarkStopped(st);
}

bool RoutineScheduler::IsRunning(uint64_t id) {
    RoutineState* st = Find(id);
    return st && !st->done && !st->stopped;
}

void RoutineScheduler::ResumeFrameWaits() {
    auto& d = Data();
    const int frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double realNow = Time::realtimeSinceStartup();
    const size_t n = d.active.size();
    for (size_t i = 0; i < n; ++i) {
        // Read afresh each time: a resumed routine may start others, which grow the list.
        const FrameWait& w = d.waits[i];
        switch (w.kind) {
            case WaitKind::NextFrame:
                if (w.frame >= frame) continue;
                break;
            case WaitKind::Seconds:
                if (w.frame >= frame || now < w.until) continue;
                break;
            case WaitKind::RealSeconds:
                if (w.frame >= frame || realNow < w.until) continue;
                break;
            case WaitKind::Until:
            case WaitKind::While:
            case WaitKind::Child: break;
            default: continue;  // no frame wait: none set yet, or a fixed step's or the frame end's
        }
        RoutineState* st = d.active[i];
        if (st->done || st->stopped || st->running) continue;
        bool resume = false;
        switch (st->wait) {
            case WaitKind::NextFrame: resume = st->frame < frame; break;
            case WaitKind::Seconds: resume = st->frame < frame && now >= st->until; break;
            case WaitKind::RealSeconds: resume = st->frame < frame && realNow >= st->until; break;
            case WaitKind::Until:
            case WaitKind::While: {
                if (st->frame >= frame) break;
                bool value = false;
                try {
                    value = st->predicate();
                } catch (const std::exception& e) {
                    Log::Error(fmt::format("Exception in a routine's wait condition on '{0}': {1}", OwnerName(st), e.what()));
                    MarkStopped(st);
                    break;
                }
                resume = st->wait == WaitKind::Until ? value : !value;
                if (!resume) CheckLongWait(st);
                break;
            }
            case WaitKind::Child: CheckLongWait(st); break;
            default: break;
        }
        if (resume) ResumeState(st);
    }
}

void RoutineScheduler::ResumeFixedStep() {
    auto& d = Data();
    ++d.fixedStepIndex;
    ResumePassWaits(WaitKind::FixedStep, d.fixedStepIndex, d.mayWaitFixed);
}

void RoutineScheduler::ResumeEndOfFrame() {
    auto& d = Data();
    ++d.passSerial;
    ResumePassWaits(WaitKind::EndOfFrame, d.passSerial, d.mayWaitEnd);
}

void RoutineScheduler::Collect() {
    auto& d = Data();
    // A frame's destructors may stop routines; what they stop waits for the next collect.
    if (!d.needsCollect || d.collecting) return;
    d.needsCollect = false;
    d.collecting = true;
    std::vector<RoutineState*>& dead = d.dead;
    dead.clear();
    // Both lists close up together, in order; a routine that moves is told its new place.
    size_t kept = 0;
    for (size_t i = 0; i < d.active.size(); ++i) {
        RoutineState* st = d.active[i];
        if ((st->done || st->stopped) && !st->running) {
            dead.push_back(st);
            continue;
        }
        if (kept != i) {
            d.active[kept] = st;
            d.waits[kept] = d.waits[i];
            st->slot = static_cast<uint32_t>(kept);
        }
        ++kept;
    }
    d.active.resize(kept);
    d.waits.resize(kept);
    for (RoutineState* st : dead) {
        // Off its owner's list (`ownerRaw` is the list's component until that component is freed, which
        // clears it: a destroyed owner's memory may outlive its life token until then).
        if (st->ownerPrev) st->ownerPrev->ownerNext = st->ownerNext;
        else if (st->ownerRaw && st->ownerRaw->_routines == st) st->ownerRaw->_routines = st->ownerNext;
        if (st->ownerNext) st->ownerNext->ownerPrev = st->ownerPrev;
        st->ownerPrev = st->ownerNext = nullptr;
        if (st->parent) st->parent->child = nullptr;
        if (st->child) st->child->parent = nullptr;
    }
    // The state lives in the frame: destroying the frame frees both.
    for (RoutineState* st : dead) st->handle.destroy();
    dead.clear();
    d.collecting = false;
}

size_t RoutineScheduler::PooledFrames() { return Frames().pooled; }

size_t RoutineScheduler::ActiveCount() {
    size_t n = 0;
    for (RoutineState* st : Data().active)
        if (!st->done && !st->stopped) ++n;
    return n;
}

void RoutineScheduler::Reset() {
    auto& d = Data();
    for (RoutineState* st : d.active) MarkStopped(st);
    for (RoutineState* st : d.active) st->running = false;
    Collect();
}

RoutineHandle StartRoutine(SceneComponent* owner, Routine routine) { return RoutineScheduler::Start(owner, std::move(routine)); }
void StopRoutine(SceneComponent*, const RoutineHandle& handle) { RoutineScheduler::Stop(handle); }
void StopAllRoutines(SceneComponent* owner) { RoutineScheduler::StopAll(owner); }
