/*
 * Checks the queue that carries work from other threads to the main thread, where a dispatcher
 * component runs it during frames. The fixture places one live dispatcher in the scene; the tests
 * enqueue plain actions, a function with a result callback or a coroutine, then step frames and
 * look at what ran, in which order and on which thread. The queue is reached through static
 * functions rather than through the component, so it is drained at the end of each test.
 */
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "FrameFixture.h"
#include "frame/UTDispatcher.h"
#include "platform/core/Scene.h"

namespace {
class DispatcherTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        dispatcher = SceneObject::Create("dispatcher")->AddComponent<UTDispatcher>();
    }
    void TearDown() override {
        UTDispatcher::Drain();  // nothing of this test is left for the next
        FrameFixture::TearDown();
    }
    UTDispatcher* dispatcher = nullptr;
};

// Adds one to the counter in each of three frames and then ends, so running more frames than that
// must still leave 3.
Routine CountFramesIE(int* counter) {
    for (int i = 0; i < 3; ++i) {
        ++*counter;
        co_await Wait::NextFrame();
    }
}
}  // namespace

TEST_F(DispatcherTest, InstanceIsFirstLiveDispatcherAndSurvivesLoads) {
    EXPECT_TRUE(UTDispatcher::Exists());
    EXPECT_EQ(&UTDispatcher::Instance(), dispatcher);
    EXPECT_TRUE(dispatcher->gameObject()->scene()->isPersistent);
    auto* second = SceneObject::Create("second")->AddComponent<UTDispatcher>();
    EXPECT_EQ(&UTDispatcher::Instance(), dispatcher);
    DestroyImmediate(second->gameObject());
    EXPECT_TRUE(UTDispatcher::Exists()) << "only the instance's destruction clears it";
    DestroyImmediate(dispatcher->gameObject());
    EXPECT_FALSE(UTDispatcher::Exists());
}

TEST_F(DispatcherTest, WithoutDispatcherEnqueueThrowsAndQueuesNothing) {
    // With the fixture's dispatcher gone there is no instance. Enqueue has to throw before it
    // stores the action, which the pending count of 0 shows.
    DestroyImmediate(dispatcher->gameObject());
    try {
        UTDispatcher::Enqueue([] {});
        FAIL() << "expected a throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "UTDispatcher not found");
    }
    EXPECT_THROW(UTDispatcher::Instance(), std::runtime_error);
    EXPECT_EQ(UTDispatcher::PendingCount(), 0u);
}

TEST_F(DispatcherTest, ThrowingActionIsLoggedAndTheQueueGoesOn) {
    std::vector<int> ran;
    UTDispatcher::Enqueue([&] { ran.push_back(1); });
    UTDispatcher::Enqueue([] { throw std::runtime_error("boom"); });
    UTDispatcher::Enqueue([&] {
        ran.push_back(3);
        UTDispatcher::Enqueue([&] { ran.push_back(4); });  // queued during the drain: same frame
    });
    LogCapture log;
    Engine::RunFrames(1);
    // The throwing action leaves no number, and the nested one joins the end of the queue, so 4
    // comes after 3.
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "boom"));
    EXPECT_EQ(UTDispatcher::PendingCount(), 0u);
}

TEST_F(DispatcherTest, FunctionResultReachesCallbackOnMainThread) {
    const auto mainThread = std::this_thread::get_id();
    int got = 0;
    std::thread::id where;
    std::thread worker([&] {
        UTDispatcher::Enqueue<int>([] { return 5; },
                                   [&](int v) {
                                       got = v;
                                       where = std::this_thread::get_id();
                                   });
    });
    worker.join();
    // The worker has finished by now, so a value still at 0 shows that neither the function nor
    // its callback ran inside Enqueue.
    EXPECT_EQ(got, 0);
    Engine::RunFrames(1);
    EXPECT_EQ(got, 5);
    EXPECT_EQ(where, mainThread);
}

TEST_F(DispatcherTest, QueuedRoutineRunsOnTheDispatcher) {
    int frames = 0;
    UTDispatcher::Enqueue(CountFramesIE(&frames));
    EXPECT_EQ(frames, 0);
    Engine::RunFrames(5);
    EXPECT_EQ(frames, 3);
}

TEST_F(DispatcherTest, WorkerEnqueuesTenThousandWhileMainDrains) {
    constexpr int kCount = 10'000;
    // These vectors have no lock because the actions that write them are expected to run on the
    // main thread alone. The flag for a wrong thread is atomic, since it would be written from
    // that other thread.
    std::vector<int> seen(kCount, 0);
    std::vector<int> order;
    order.reserve(kCount);
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> offMain{false};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < kCount; ++i)
            UTDispatcher::Enqueue([&, i] {
                if (std::this_thread::get_id() != mainThread) offMain = true;
                ++seen[static_cast<size_t>(i)];
                order.push_back(i);
            });
        done = true;
    });
    int frames = 0;
    // Both conditions are needed: the queue can be empty for a moment while the worker is between
    // two calls. The worker sets done after its last Enqueue, so done together with an empty queue
    // means that nothing more will come.
    while (!done || UTDispatcher::PendingCount() > 0) {
        Engine::RunFrames(1);
        ++frames;
        ASSERT_LT(frames, 1'000'000);
    }
    worker.join();
    Engine::RunFrames(1);
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], 1) << i;
    ASSERT_EQ(order.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_FALSE(offMain);
}
