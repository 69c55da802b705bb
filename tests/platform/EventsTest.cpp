#include <memory>
#include <vector>

#include "support/EngineFixture.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

#define RIDGELINE_ALLOCATION_COUNTER_API_ONLY
#include "support/AllocationCounter.h"

TEST(Events, RaiseWorksOnASnapshotOfTheListeners) {
    Log::SetConsoleEnabled(false);
    SceneEvent<int> e;
    std::vector<std::string> calls;
    ListenerToken second = 0;
    ListenerToken added = 0;
    e.AddListener([&](int) {
        calls.push_back("first");
        e.RemoveListener(second);
        if (!added) added = e.AddListener([&](int) { calls.push_back("added"); });
    });
    second = e.AddListener([&](int) { calls.push_back("second"); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
    Log::SetConsoleEnabled(true);
}

TEST(Events, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    Log::SetConsoleEnabled(false);
    LogCapture capture;
    StaticEvent<> e;
    int ran = 0;
    e.AddListener([] { throw std::runtime_error("listener broke"); });
    e.AddListener([&] { ++ran; });
    EXPECT_NO_THROW(e.Invoke());
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "listener broke"));
    Log::SetConsoleEnabled(true);
}

class EventsBound : public EngineTest {};

TEST_F(EventsBound, AListenerBoundToADestroyedObjectFallsSilent) {
    SceneEvent<> e;
    auto* o = SceneObject::Create("listener");
    int calls = 0;
    auto token = e.AddListener(o, [&] { ++calls; });
    e.Invoke();
    Destroy(o);
    Engine::Step();
    e.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.ListenerCount(), 0);
    EXPECT_FALSE(e.RemoveListener(token));
}

// A listener that comes and goes (a weapon's, at each swap) reuses the removed one's entry: the new one must be
// a listener of its own, the old one's token, capture and binding gone with it, and no allocation once warm.
TEST_F(EventsBound, AListenerAddedAgainAfterARemovalIsNewInEveryRespect) {
    SceneEvent<> e;
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    auto* gone = SceneObject::Create("gone");
    int oldCalls = 0, newCalls = 0;
    ListenerToken old = e.AddListener(gone, [&oldCalls, captured] { ++oldCalls; });
    captured.reset();
    ASSERT_TRUE(e.RemoveListener(old));
    EXPECT_TRUE(watch.expired());  // what it captured is released at its removal, as before
    ListenerToken fresh = e.AddListener([&] { ++newCalls; });
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(e.RemoveListener(old));  // the old token does not reach the new listener
    Destroy(gone);
    Engine::Step();
    e.Invoke();  // unbound: the old binding's object going does not silence it
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 1);
    EXPECT_EQ(e.ListenerCount(), 1);

    // Removed while the raise runs: it still gets this raise, and its entry is not handed out mid-raise.
    int selfCalls = 0, addedCalls = 0;
    ListenerToken self = 0;
    self = e.AddListener([&] {
        ++selfCalls;
        e.RemoveListener(self);
        e.AddListener([&] { ++addedCalls; });
    });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(addedCalls, 1);
    EXPECT_EQ(newCalls, 3);

    auto swap = [&] {
        ListenerToken t = e.AddListener([&] { ++newCalls; });
        e.RemoveListener(t);
    };
    swap();
    AllocationCounter::Scope counting;
    for (int i = 0; i < 10; ++i) swap();
    EXPECT_EQ(counting.Allocations(), 0u);
}

// Room made while a scene loads: the listener added in play, and the next one after its removal, allocate nothing
// even on an event beside listeners it had.
TEST(Events, RoomReservedUpFrontLetsAListenerComeAndGoWithoutAllocating) {
    SceneEvent<> e;
    int calls = 0;
    e.AddListener([&calls] { ++calls; });
    e.Reserve(1);
    unsigned long long allocations = 0;
    {
        AllocationCounter::Scope counting;
        ListenerToken t = e.AddListener([&calls] { calls += 10; });
        e.Invoke();
        e.RemoveListener(t);
        e.AddListener([&calls] { calls += 100; });
        e.Invoke();
        allocations = counting.Allocations();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(calls, 1 + 10 + 1 + 100);
    EXPECT_EQ(e.ListenerCount(), 2);
}
