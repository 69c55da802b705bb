// Timed items pay whole periods of network time, never device time, within their cap; the research room
// moves its blueprints into the wallet up to the currency's maximum.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

#include "content/scenes/FrameSingletons.h"
#include "frame/StaticObject.h"
#include "frame/UTDispatcher.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/ui/UIScreenView.h"
#include "meta/base/ResearchRoom.h"
#include "meta/base/TimeItem.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Os.h"
#include "platform/core/Scene.h"
#include "platform/net/Net.h"
#include "platform/store/Preferences.h"
#include "support/EngineFixture.h"

namespace {

using TT = NetworkTime::TimeType;
constexpr int64_t T0 = 1'700'000'000;

class TimeItemTest : public EngineTest {
protected:
    void TearDown() override {
        NetworkTime::Stop();
        NetworkTime::Configure({});
        Os::SetInternetReachable(true);
        EngineTest::TearDown();
        Resources::UnloadAll();
    }
    TimeItem* MakeItem(int64_t perHour = 120, int cap = -1, bool active = true) {
        SceneObject* o = SceneObject::Create("Blueprints");
        if (!active) o->SetActive(false);
        auto* item = o->AddComponent<TimeItem>();
        item->ItemKey = "Blueprints";
        item->ItemsPerHour = perHour;
        item->CountMax = cap;
        return item;
    }
    static int64_t StoredTime(TimeItem* item) { return std::stoll(PreferenceStore::GetString(item->GetTimeKey(), "-1")); }
};

TEST_F(TimeItemTest, AnswersPayWholePeriodsWithinTheCapAndNothingWhenTheClockWentBack) {
    struct Case {
        const char* what;
        int64_t perHour;
        int cap;
        int stock;
        int64_t after;  // seconds after the stored payout time
        int stockAfter;
        int64_t timeAfter;  // seconds after T0
    };
    const Case cases[] = {
        {"three periods, the rest carries over", 120, -1, 0, 95, 3, 90},
        {"less than a period", 120, -1, 4, 29, 4, 0},
        {"more than one per second never pays", 3601, -1, 0, 1000, 0, 0},
        {"none per hour never pays", 0, -1, 0, 1000, 0, 0},
        {"a cap of 0 holds nothing", 120, 0, 0, 300, 0, 300},
        {"the cap stops the stock, the clock takes every period", 120, 20, 18, 150, 20, 150},
        {"a clock that went back", 120, -1, 5, -600, 5, 0},
        {"years without a cap stop at the 32-bit range", 3600, -1, 10, int64_t{1} << 40, INT_MAX, int64_t{1} << 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreferenceStore::DeleteAll();
        TimeItem* item = MakeItem(c.perHour, c.cap, false);
        item->Count(c.stock);
        PreferenceStore::SetString(item->GetTimeKey(), std::to_string(T0));
        item->OnTimeAnswer(TT::OnlineTime, T0 + c.after);
        EXPECT_EQ(item->Count(), c.stockAfter);
        EXPECT_EQ(StoredTime(item), T0 + c.timeAfter);
    }
}

TEST_F(TimeItemTest, TheFirstAnswerStartsTheClockAndDeviceTimeOrABadStoredTimePaysNothing) {
    TimeItem* item = MakeItem(120, -1, false);
    int updates = 0, errors = 0;
    item->CountUpdateEvent.AddListener([&] { ++updates; });
    item->TimeErrorUpdateEvent.AddListener([&] { ++errors; });
    item->OnTimeAnswer(TT::OnlineTimeBuffered, T0);
    EXPECT_EQ(StoredTime(item), T0);
    EXPECT_EQ(item->Count(), 0);
    EXPECT_EQ(updates, 0);

    {
        // Every offline answer raises the event; the log tells the outage once.
        LogCapture log;
        item->OnTimeAnswer(TT::OfflineTime, T0 + 3000);
        item->OnTimeAnswer(TT::OfflineTime, T0 + 3010);
        EXPECT_EQ(errors, 2);
        EXPECT_EQ(log.Count("Time Error Update"), 1);
    }
    EXPECT_EQ(StoredTime(item), T0);
    EXPECT_EQ(item->Count(), 0);
    item->OnTimeAnswer(TT::OnlineTime, T0 + 60);
    EXPECT_EQ(item->Count(), 2);
    EXPECT_EQ(updates, 1);

    PreferenceStore::SetString(item->GetTimeKey(), "12x");
    item->OnTimeAnswer(TT::OnlineTime, T0 + 6000);
    EXPECT_EQ(item->Count(), 2);
    item->ResetAll();
    EXPECT_FALSE(PreferenceStore::HasKey(item->GetTimeKey()));
    item->OnTimeAnswer(TT::OnlineTime, T0 + 6000);
    EXPECT_EQ(StoredTime(item), T0 + 6000);
    EXPECT_EQ(item->Count(), 0);
}

// Without network time an item may count the game's running time instead (the device's clock is never
// trusted); what it paid so moves the payout time on, so the next network answer does not pay it again.
TEST_F(TimeItemTest, WithoutNetworkTimeOnlyTheGamesRunningTimeIsCountedAndNeverPaidTwice) {
    for (bool countRunningTime : {false, true}) {
        SCOPED_TRACE(countRunningTime);
        PreferenceStore::DeleteAll();
        Os::SetInternetReachable(false);
        TimeItem* item = MakeItem(120, 20, false);
        item->CountRunningTimeOffline = countRunningTime;
        PreferenceStore::SetString(item->GetTimeKey(), std::to_string(T0));
        item->gameObject()->SetActive(true);
        Engine::RunFrames(100 * 60);
        EXPECT_TRUE(item->WithoutNetworkTime());
        EXPECT_EQ(item->Count(), countRunningTime ? 3 : 0);
        EXPECT_EQ(StoredTime(item), T0 + (countRunningTime ? 90 : 0));

        // Network time comes back 110 s after the last payout: only the periods not paid yet.
        item->OnTimeAnswer(TT::OnlineTime, T0 + 110);
        EXPECT_FALSE(item->WithoutNetworkTime());
        EXPECT_EQ(item->Count(), 3);
        EXPECT_EQ(StoredTime(item), T0 + 90);
        // With network time the running time counts for nothing.
        Engine::RunFrames(40 * 60);
        EXPECT_EQ(item->Count(), 3);
        DestroyImmediate(item->gameObject());
    }
}

TEST_F(TimeItemTest, ItAsksTheTimeServerOnlyWhileConnectedAndNotFull) {
    // A daytime server on loopback stands in for the public one; answers come back through the dispatcher.
    const std::string reply = "\n60310 24-01-01 00:00:00 00 0 0 123.4 UTC(NIST) *\n";
    Net::LoopbackServer server(Net::LoopbackServer::Kind::Tcp, std::vector<uint8_t>(reply.begin(), reply.end()));
    NetworkTime::Stop();  // requests queued by earlier scenes are dropped
    NetworkTimeSettings settings;
    settings.Server = "127.0.0.1";
    settings.Port = server.Port();
    settings.ObsolescenceSeconds = 0;
    NetworkTime::Configure(settings);
    NetworkTime::Run();
    SceneObject::Create("Dispatcher")->AddComponent<UTDispatcher>();

    Os::SetInternetReachable(false);
    TimeItem* item = MakeItem(120, 3, false);
    item->TimeCheckDelay = 2;
    std::vector<bool> connection;
    item->ConnectionStateEvent.AddListener([&](bool on) { connection.push_back(on); });
    item->gameObject()->SetActive(true);
    Engine::RunFrames(5 * 60);
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_EQ(connection, std::vector<bool>{false});

    Os::SetInternetReachable(true);
    // The worker answers in real time: step with short sleeps until it has.
    bool stored = false;
    for (int i = 0; i < 5000 && !stored; ++i) {
        Engine::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stored = PreferenceStore::HasKey(item->GetTimeKey());
    }
    ASSERT_TRUE(stored);
    EXPECT_EQ(StoredTime(item), 1704067200);
    EXPECT_EQ(connection, (std::vector<bool>{false, true}));

    // Full: no more requests.
    item->Count(3);
    const int seen = server.Connections();
    Engine::RunFrames(8 * 60);
    EXPECT_LE(server.Connections(), seen + 1);
}

class ResearchRoomTest : public TimeItemTest {
protected:
    void SetUp() override {
        TimeItemTest::SetUp();
        PlaceFrameSingletons();
        CreationBatch batch;
        SceneObject* o = SceneObject::Create("ResearchRoom");
        room = o->AddComponent<ResearchRoom>();
        room->Blueprints = MakeItem(120, 20, false);
        room->BlueprintsCountView = SceneObject::Create("Count", o->transform())->AddComponent<Text>();
        room->NetworkNotificationView = SceneObject::Create("NoNetwork", o->transform());
    }
    static CurrencyManager* Wallet() { return CurrencyManager::Instance.Get(); }
    ResearchRoom* room = nullptr;
};

TEST_F(ResearchRoomTest, ClaimingMovesWhatFitsUnderTheMaximumAndKeepsTheRest) {
    Engine::Step();
    ASSERT_EQ(Wallet()->GetCountMax(CurrencyTypes::Blueprint), 100);
    EXPECT_FALSE(room->NetworkNotificationView->activeSelf());
    room->Blueprints->Count(7);
    EXPECT_EQ(room->BlueprintsCountView->text, "7/20");
    Wallet()->Add(CurrencyTypes::Blueprint, 95);
    room->GetBlueprints();
    EXPECT_EQ(Wallet()->GetCount(CurrencyTypes::Blueprint), 100);
    EXPECT_EQ(room->Blueprints->Count(), 2);
    EXPECT_EQ(room->BlueprintsCountView->text, "2/20");
    room->GetBlueprints();  // at the maximum: nothing moves
    EXPECT_EQ(room->Blueprints->Count(), 2);
    room->Blueprints->Count(0);
    room->GetBlueprints();
    EXPECT_EQ(Wallet()->GetCount(CurrencyTypes::Blueprint), 100);
}

}  // namespace
