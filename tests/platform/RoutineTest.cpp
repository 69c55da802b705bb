#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace {
class Host : public SceneComponent {
public:
    std::vector<std::string> log;
    // Coroutine lambdas must outlive their routines, so the host keeps every one.
    std::list<std::function<Routine(Host*)>> bodies;
    RoutineHandle Run(std::function<Routine(Host*)> f) {
        bodies.push_back(std::move(f));
        return StartRoutine(bodies.back()(this));
    }
};
}  // namespace

class Routines : public EngineTest {};

TEST_F(Routines, WaitZeroSecondsResumesOnTheNextFrame) {
    auto* h = SceneObject::Create("h")->AddComponent<Host>();
    int frameAfter = -1;
    int frameStart = Time::frameCount();
    h->Run([&](Host*) -> Routine {
        co_await Wait::Seconds(0);
        frameAfter = Time::frameCount();
    });
    EXPECT_EQ(frameAfter, -1);
    Engine::Step();
    EXPECT_EQ(frameAfter, frameStart + 1);
}

TEST_F(Routines, TimeScaleZeroBlocksScaledWaitsButNotRealOnes) {
    auto* h = SceneObject::Create("h")->AddComponent<Host>();
    bool scaled = false, real = false;
    h->Run([&](Host*) -> Routine {
        co_await Wait::Seconds(0.5f);
        scaled = true;
    });
    auto* h2 = SceneObject::Create("h2")->AddComponent<Host>();
    h2->Run([&](Host*) -> Routine {
        co_await Wait::RealSeconds(0.5f);
        real = true;
    });
    Time::SetTimeScale(0);
    Engine::RunFrames(120);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    Time::SetTimeScale(1);
    Engine::RunFrames(40);
    EXPECT_TRUE(scaled);
}

TEST_F(Routines, WaitsInSecondsFollowScaledTime) {
    auto* h = SceneObject::Create("h")->AddComponent<Host>();
    float resumedAt = -1;
    h->Run([&](Host*) -> Routine {
        co_await Wait::Seconds(1.0f);
        resumedAt = Time::time();
    });
    Time::SetTimeScale(2);
    Engine::RunFrames(29);
    EXPECT_LT(resumedAt, 0);
    Engine::RunFrames(2);
    EXPECT_NEAR(resumedAt, 1.0f, 0.05f);
}

TEST_F(Routines, StopByHandleBySelfAndAll) {
    auto* h = SceneObject::Create("h")->AddComponent<Host>();
    int a = 0, b = 0, c = 0;
    RoutineHandle self;
    auto ha = h->Run([&](Host*) -> Routine {
        for (;;) {
            ++a;
            co_await Wait::NextFrame();
        }
    });
    self = h->Run([&](Host* host) -> Routine {
        ++b;
        co_await Wait::NextFrame();
        host->StopRoutine(self);
        ++b;  // runs to the next wait
        co_await Wait::NextFrame();
        ++b;
    });
    h->Run([&](Host*) -> Routine {
        for (;;) {
            ++c;
            co_await Wait::NextFrame();
        }
    });
    Engine::Step();
    h->StopRoutine(ha);
    Engine::RunFrames(3);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(self.IsRunning());
    int cBefore = c;
    h->StopAllRoutines();
    Engine::RunFrames(2);
    EXPECT_EQ(c, cBefore);
}

TEST_F(Routines, RefusedOnAnInactiveObject) {
    LogCapture capture;
    auto* o = SceneObject::Create("sleeper");
    auto* h = o->AddComponent<Host>();
    o->SetActive(false);
    bool ran = false;
    auto handle = h->Run([&](Host*) -> Routine {
        ran = true;
        co_return;
    });
    EXPECT_FALSE(ran);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "sleeper"));
}

TEST_F(Routines, UntilWhileAndAwaitingAChild) {
    auto* h = SceneObject::Create("h")->AddComponent<Host>();
    bool flag = false;
    std::vector<std::string> order;
    auto child = [&]() -> Routine {
        order.push_back("child start");
        co_await Wait::Until([&] { return flag; });
        order.push_back("child end");
    };
    h->Run([&](Host*) -> Routine {
        co_await child();
        order.push_back("parent after child");
        co_await Wait::While([&] { return flag; });
        order.push_back("parent after while");
    });
    EXPECT_EQ(order, (std::vector<std::string>{"child start"}));
    Engine::RunFrames(3);
    flag = true;
    Engine::Step();
    EXPECT_EQ(order, (std::vector<std::string>{"child start", "child end", "parent after child"}));
    flag = false;
    Engine::Step();
    EXPECT_EQ(order.back(), "parent after while");
}

TEST_F(Routines, AConditionWaitingThirtySecondsIsReportedOnce) {
    LogCapture capture;
    auto* h = SceneObject::Create("stuck one")->AddComponent<Host>();
    h->Run([&](Host*) -> Routine { co_await Wait::Until([] { return false; }); });
    Engine::RunFrames(60 * 29);
    EXPECT_EQ(capture.Count("stuck one"), 0);
    Engine::RunFrames(60 * 40);
    EXPECT_EQ(capture.Count("stuck one"), 1);
}

TEST_F(Routines, ExceptionsInARoutineAreLoggedNotThrown) {
    LogCapture capture;
    auto* h = SceneObject::Create("thrower")->AddComponent<Host>();
    h->Run([&](Host*) -> Routine {
        co_await Wait::NextFrame();
        throw std::runtime_error("boom");
    });
    EXPECT_NO_THROW(Engine::RunFrames(2));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
}

TEST_F(Routines, FixedStepAndEndOfFrameWaitsResumeInTheirPhases) {
    std::vector<std::string> order;
    class Phases : public SceneComponent {
    public:
        std::vector<std::string>* order = nullptr;
        void Update() override { order->push_back("Update"); }
        void LateUpdate() override { order->push_back("LateUpdate"); }
        void FixedUpdate() override { order->push_back("FixedUpdate"); }
    };
    auto* o = SceneObject::Create("p");
    auto* p = o->AddComponent<Phases>();
    p->order = &order;
    auto* h = o->AddComponent<Host>();
    Engine::Step();  // first frame: one fixed step may or may not be due
    order.clear();
    h->Run([&](Host*) -> Routine {
        co_await Wait::EndOfFrame();
        order.push_back("EndOfFrame");
        co_await Wait::NextFrame();
        order.push_back("Routine");
        co_await Wait::FixedStep();
        order.push_back("AfterFixed");
    });
    Engine::Step();
    Engine::Step();
    Engine::Step();
    auto pos = [&](const std::string& s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
    EXPECT_LT(pos("LateUpdate"), pos("EndOfFrame"));
    EXPECT_LT(pos("EndOfFrame"), pos("Routine"));
    EXPECT_LT(pos("Update"), pos("Routine"));
    ASSERT_NE(pos("AfterFixed"), static_cast<long>(order.size()));
    EXPECT_EQ(order[pos("AfterFixed") - 1], "FixedUpdate");
}

// The end-of-frame and fixed-step passes skip their walk when nothing waits for them: a routine that starts
// waiting from inside a pass, or keeps waiting pass after pass, is still resumed at the next one.
TEST_F(Routines, PhaseWaitsBegunInsideAPassResumeAtTheNextOne) {
    auto* h = SceneObject::Create("phases")->AddComponent<Host>();
    int ends = 0, late = 0, fixed = 0, fixedLate = 0;
    h->Run([&](Host* self) -> Routine {
        for (;;) {
            co_await Wait::EndOfFrame();
            if (++ends == 2)
                self->Run([&](Host*) -> Routine {  // begins waiting in the middle of the pass
                    co_await Wait::EndOfFrame();
                    ++late;
                    co_await Wait::FixedStep();
                    ++fixedLate;
                });
        }
    });
    Engine::RunFrames(3);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(late, 1);
    const uint64_t stepsBefore = static_cast<uint64_t>(Time::fixedTime() / Time::fixedDeltaTime() + 0.5);
    h->Run([&](Host*) -> Routine {
        for (;;) {
            co_await Wait::FixedStep();
            ++fixed;
        }
    });
    Engine::RunFrames(10);
    const uint64_t steps = static_cast<uint64_t>(Time::fixedTime() / Time::fixedDeltaTime() + 0.5) - stepsBefore;
    EXPECT_EQ(static_cast<uint64_t>(fixed), steps);
    EXPECT_EQ(fixedLate, 1);
    EXPECT_EQ(ends, 13);
}

TEST_F(Routines, ANamedPredicateMayHoldSharedState) {
    class Holder : public SceneComponent {
    public:
        std::shared_ptr<int> flag = std::make_shared<int>(0);
        bool done = false;
        Routine Run() {
            auto sp = flag;
            auto ready = [sp] { return *sp == 1; };
            co_await Wait::Until(ready);
            done = true;
        }
    };
    auto* h = SceneObject::Create("h")->AddComponent<Holder>();
    h->StartRoutine(h->Run());
    Engine::RunFrames(2);
    *h->flag = 1;
    Engine::RunFrames(2);
    EXPECT_TRUE(h->done);
}

namespace {
class Pulse : public SceneComponent {
public:
    int ends = 0;
    Routine Run(int frames) {
        for (int i = 0; i < frames; ++i) co_await Wait::NextFrame();
        ++ends;
    }
    Routine Parent() {
        co_await Run(2);
        ++ends;
    }
    Routine Forever() {
        for (;;) co_await Wait::Seconds(1);
    }
};
}  // namespace

TEST_F(Routines, StartsAllocateNothingOnceTheirFramesAreFreedAndReused) {
    auto* p = SceneObject::Create("p")->AddComponent<Pulse>();
    // Several at once, of three frame sizes, one awaiting a child, one stopped: started, run out, collected.
    auto round = [&] {
        unsigned long long starts = 0;
        {
            AllocationCounter::Scope counting;
            for (int i = 0; i < 4; ++i) p->StartRoutine(p->Run(1 + i));
            p->StartRoutine(p->Parent());
            p->StopRoutine(p->StartRoutine(p->Forever()));
            starts = counting.Allocations();
        }
        Engine::RunFrames(6);
        return starts;
    };
    round();
    const int ends = p->ends;
    const size_t pooled = RoutineScheduler::PooledFrames();
    EXPECT_EQ(RoutineScheduler::ActiveCount(), 0u);
    EXPECT_EQ(round(), 0u);
    // The second round ran the same way on the same blocks.
    EXPECT_EQ(p->ends, 2 * ends);
    EXPECT_EQ(ends, 6);
    EXPECT_EQ(RoutineScheduler::PooledFrames(), pooled);
}

// A component's routines are linked through their own states: a new component's first routine allocates no
// list, and stopping all of a component's routines reaches every one still there, whichever of them ended
// before, and none of another component's.
TEST_F(Routines, AComponentsRoutinesNeedNoListOfTheirOwnAndStopTogether) {
    auto* warm = SceneObject::Create("warm")->AddComponent<Pulse>();
    warm->StopRoutine(warm->StartRoutine(warm->Forever()));
    Engine::Step();  // a block of the routine's size is in the pool
    auto* a = SceneObject::Create("a")->AddComponent<Pulse>();
    auto* b = SceneObject::Create("b")->AddComponent<Pulse>();
    {
        AllocationCounter::Scope counting;
        a->StartRoutine(a->Forever());
        EXPECT_EQ(counting.Allocations(), 0u);
    }
    a->StartRoutine(a->Run(1));  // ends first, between the other two
    RoutineHandle last = a->StartRoutine(a->Forever());
    RoutineHandle other = b->StartRoutine(b->Forever());
    Engine::RunFrames(3);
    EXPECT_EQ(a->ends, 1);
    EXPECT_EQ(RoutineScheduler::ActiveCount(), 3u);
    a->StopAllRoutines();
    Engine::Step();
    EXPECT_FALSE(last.IsRunning());
    EXPECT_TRUE(other.IsRunning());
    EXPECT_EQ(RoutineScheduler::ActiveCount(), 1u);

    // Started again on the same component, then the component destroyed with them on it.
    RoutineHandle again = a->StartRoutine(a->Forever());
    a->StartRoutine(a->Parent());
    EXPECT_EQ(RoutineScheduler::ActiveCount(), 4u);  // the parent waits on its child
    Destroy(a->gameObject());
    Engine::RunFrames(2);
    EXPECT_FALSE(again.IsRunning());
    EXPECT_TRUE(other.IsRunning());
    EXPECT_EQ(RoutineScheduler::ActiveCount(), 1u);
    b->StopAllRoutines();
    Engine::Step();
    EXPECT_EQ(RoutineScheduler::ActiveCount(), 0u);
}

// Routines end and are collected between the waits of others, so the survivors move up the scheduler's list
// (and new ones join it mid-scan): each waiting routine still resumes on the first frame its own wait is over,
// never earlier, never later, and never twice.
TEST_F(Routines, WaitsKeepTheirTimesWhileOthersEndAndStartAroundThem) {
    auto* h = SceneObject::Create("h")->AddComponent<Host>();
    struct Record {
        int resumes = 0;
        int early = 0;
        int late = 0;
    };
    std::vector<Record> records(12);
    int shortLived = 0;
    for (int k = 0; k < 12; ++k) {
        if (k % 3 == 0) {
            // Ends within a few frames, leaving a hole before the others, and starts another on its way out.
            h->Run([&, k](Host* host) -> Routine {
                for (int i = 0; i <= k / 3; ++i) co_await Wait::NextFrame();
                ++shortLived;
                host->Run([&](Host*) -> Routine {
                    co_await Wait::Seconds(0.05f);
                    ++shortLived;
                });
            });
            continue;
        }
        const double wait = k % 3 == 1 ? 0.0 : 0.03 * k;  // every frame, or a few frames apart
        h->Run([&, k, wait](Host*) -> Routine {
            for (;;) {
                const double began = Time::timeAsDouble();
                const int frame = Time::frameCount();
                if (wait == 0) co_await Wait::NextFrame();
                else co_await Wait::Seconds(static_cast<float>(wait));
                Record& r = records[static_cast<size_t>(k)];
                ++r.resumes;
                const double now = Time::timeAsDouble();
                const double before = now - Time::deltaTime();
                if (Time::frameCount() <= frame || now < began + wait) ++r.early;
                if (Time::frameCount() > frame + 1 && before >= began + static_cast<float>(wait)) ++r.late;
            }
        });
    }
    Engine::RunFrames(60);
    EXPECT_EQ(shortLived, 8);
    for (int k = 0; k < 12; ++k) {
        if (k % 3 == 0) continue;
        SCOPED_TRACE(k);
        const Record& r = records[static_cast<size_t>(k)];
        EXPECT_EQ(r.early, 0);
        EXPECT_EQ(r.late, 0);
        if (k % 3 == 1) EXPECT_EQ(r.resumes, 60);
        else EXPECT_GT(r.resumes, 2);
    }
}
