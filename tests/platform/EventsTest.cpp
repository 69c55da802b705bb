#include <vector>

#include "support/EngineFixture.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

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
