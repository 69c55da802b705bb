/*
 * Checks an event channel, an asset that passes calls on to listener components in the scene. A
 * listener subscribes when it is created, forwards each call through its own event with the
 * channel's ID and the optional values, and leaves the channel when it is destroyed. Forwarded
 * calls are logged as name, ID and number of values.
 */
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "frame/EventSO.h"
#include "frame/EventSOListener.h"
#include "platform/core/Scene.h"

namespace {
class EventChannelTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Resources::AddInMemory("Test/Events/Hit", R"({"$type":"EventSO","ID":"Hit"})");
        channel = Resources::Load<EventSO>("Test/Events/Hit");
        ASSERT_NE(channel, nullptr);
    }
    EventSOListener* MakeListener(const char* name, std::vector<std::string>& log) {
        auto* l = SceneObject::Create(name)->AddComponent<EventSOListener>();
        // A call without values passes a null pointer, logged as "null", while an empty list is
        // logged as "0". The log is held by reference, so it must outlive any call that reaches
        // the listener.
        l->CallEvent.AddListener([&log, name](const std::string& id, const EventValues* values) {
            log.push_back(std::string(name) + ":" + id + ":" + (values ? std::to_string(values->size()) : "null"));
        });
        return l;
    }
    // Listeners take their channel at creation, so it is set inside the batch.
    EventSOListener* MakeWiredListener(const char* name, std::vector<std::string>& log) {
        CreationBatch batch;
        EventSOListener* l = MakeListener(name, log);
        l->Listen = AssetRef<EventSO>("Test/Events/Hit");
        return l;
    }
    EventSO* channel = nullptr;
};
}  // namespace

TEST_F(EventChannelTest, CallReachesListenersWithNullOrGivenValues) {
    std::vector<std::string> log;
    MakeWiredListener("a", log);
    channel->Call();
    channel->Call(EventValues{});
    channel->Call(EventValues{std::string("owner"), 3});
    EXPECT_EQ(log, (std::vector<std::string>{"a:Hit:null", "a:Hit:0", "a:Hit:2"}));
}

TEST_F(EventChannelTest, DestroyedListenerStopsAndDisabledOneStillForwards) {
    std::vector<std::string> log;
    auto* a = MakeWiredListener("a", log);
    auto* b = MakeWiredListener("b", log);
    b->gameObject()->SetActive(false);
    channel->Call();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Hit:null", "b:Hit:null"}));

    log.clear();
    // Destroy is completed by the frame that follows, so one is run before the next call.
    Destroy(a->gameObject());
    Engine::RunFrames(1);
    channel->Call();
    EXPECT_EQ(log, (std::vector<std::string>{"b:Hit:null"}));
    EXPECT_EQ(channel->Actions.ListenerCount(), 1);
}

TEST_F(EventChannelTest, ListenerOutlivingItsChannelLeavesQuietly) {
    std::vector<std::string> log;
    auto* a = MakeWiredListener("a", log);
    // The channel goes before its listener here. The fixture's pointer to it must not be used
    // after this, and the listener has to cope with the missing channel when it leaves.
    Resources::UnloadAll();
    LogCapture capture;
    DestroyImmediate(a->gameObject());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(EventChannelTest, UnsetChannelIsLoggedAtCreation) {
    std::vector<std::string> log;
    LogCapture capture;
    // No batch is open, so creation ends inside AddComponent, before a channel could be set.
    MakeListener("lonely", log);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no channel"));
}
