/*
 * Checks which analytics events a level's start, win and loss produce, and what happens to game
 * events when the product-analytics SDK is absent. A call on LevelAnalytics first goes out as the
 * facade's general notice and then, if a mission is selected and the SDK object exists, as the
 * mission's own event. The tests read the SDK's static record, which outlives the SDK object,
 * together with the captured log. The selected mission and the global level index are static as
 * well, so they must be set before the call that reports them.
 */
#include "ServicesTestSupport.h"
#include "levels/LevelManager.h"
#include "levels/MissionController.h"
#include "levels/MissionSO.h"
#include "platform/sdk/ProductAnalyticsSdk.h"
#include "services/consent/PrivacyPolicyConstants.h"
#include "services/LevelAnalytics.h"
#include "services/SimpleAnalyticsEvent.h"

using namespace OrvantisSDK;

namespace {
// Product analytics only, so the SDK's record holds the fan-out's and the level's own events.
const char* ProductOnlySettings = R"({"$type": "Settings",
    "LoggingSettings": {"ReleaseBuildLogLevel": 0},
    "AnalyticsSettings": {"IsProductAnalyticsEnabled": true},
    "AdvertisingSettings": {"IsMediationEnabled": false}})";

// Fixture with a started facade whose one analytics back end is product analytics, so a whole list
// of sent events can be compared exactly.
class LevelEvents : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Settings and consent must be in place before CreateFacade, as the start-up depends on
        // both.
        Resources::AddInMemory("Orvantis/OrvantisSDKSettings", ProductOnlySettings);
        PreferenceStore::SetInt(PrivacyPolicyConstants::GdprKey, 1);
        CreateFacade();
        ASSERT_TRUE(Engine::RunUntil([] { return Orvantis::IsInitialized(); }, 60));
    }
    void TearDown() override {
        // Selected is static: left set, it would give the next test a mission, and the test that
        // begins without one would see an extra event.
        MissionController::Selected = nullptr;
        ServicesFixture::TearDown();
    }
    // Flattens each event to its name, a space and its JSON, as in game_start_level
    // {"level_number":7}, so one comparison covers name, parameters and order.
    static std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (auto& e : ProductAnalyticsSdk::Sent()) out.push_back(e.name + " " + e.parameters.dump());
        return out;
    }
};
}  // namespace

TEST_F(LevelEvents, StartWinAndLossOfAMissionLevel) {
    Resources::AddInMemory("Missions/Test", R"({"$type": "MissionSO", "Key": "Stack 1"})");
    MissionController::Selected = Resources::Load<MissionSO>("Missions/Test");
    // The counter (3) and the global index (7) differ on purpose: the number in an event tells
    // which of the two it was built from.
    MissionController::Selected->LevelCounter(3);
    LevelManager::GlobalLevelIndex(7);
    LogCapture log;
    auto* analytics = SceneObject::Create("LevelAnalytics")->AddComponent<LevelAnalytics>();
    // Each of the three calls yields a pair of events. The mission key follows an underscore in
    // the start event and comes straight after "level" in the other two; the expected names hold
    // that exact spelling.
    analytics->StartLevelEvent();
    analytics->WinEvent();
    analytics->LoseEvent();
    // The facade's notice (global index) comes before the mission's own event (its level counter).
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          R"(game_start_level {"level_number":7})", R"(game_start_level_Stack 1 {"level_number":3})",
                          R"(game_complete_level {"level_number":7})", R"(game_complete_levelStack 1 {"level_number":3})",
                          R"(game_fail_level {"level_number":7})", R"(game_fail_levelStack 1 {"level_number":3})"}));
    EXPECT_TRUE(log.Contains("Orvantis:I: Start 7"));
    // The literal is split before the 7 because a hex escape takes in all hex digits that follow
    // it; unsplit, the 7 would become part of the last escape.
    EXPECT_TRUE(log.Contains("Orvantis:I: \xE8\xB5\xA2" "7"));
    EXPECT_TRUE(log.Contains("Orvantis:I: Lose 7"));
    EXPECT_TRUE(log.Contains("Orvantis:I: game_complete_levelStack 1 3"));

    // A failing SDK is logged and play goes on.
    log.Clear();
    ProductAnalyticsSdk::ThrowOnNextReport();
    // The exception must be caught inside WinEvent: one that escaped would end the test as a
    // failure.
    analytics->WinEvent();
    EXPECT_TRUE(log.Contains(::LogLevel::Error, "failed to report"));
}

TEST_F(LevelEvents, WithoutAMissionOrWithoutTheSdkOnlyTheNoticeIsMade) {
    LevelManager::GlobalLevelIndex(2);
    auto* analytics = SceneObject::Create("LevelAnalytics")->AddComponent<LevelAnalytics>();
    analytics->WinEvent();
    // No mission is selected here, so the win yields the facade's notice and nothing else.
    EXPECT_EQ(Sent(), (std::vector<std::string>{R"(game_complete_level {"level_number":2})"}));

    // No product-analytics object (switched off, or its start failed): the level's own event is skipped.
    Resources::AddInMemory("Missions/Test", R"({"$type": "MissionSO", "Key": "Stack 1"})");
    MissionController::Selected = Resources::Load<MissionSO>("Missions/Test");
    // The immediate form removes the object at once, so Instance() is already null on the next
    // line without running a frame.
    DestroyImmediate(ProductAnalyticsSdk::Instance()->gameObject());
    ASSERT_EQ(ProductAnalyticsSdk::Instance(), nullptr);
    LogCapture log;
    analytics->WinEvent();
    // The one entry is the event from the first win; nothing was added by the second.
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(log.Count(::LogLevel::Error), 1);  // the fan-out's send finds no SDK and says so
}

TEST_F(LevelEvents, ALevelSceneReportsItsStartAndItsEnds) {
    MissionController::Selected = Resources::Load<MissionSO>("Missions/Mission_1");
    ASSERT_TRUE(MissionController::Selected);
    // Both numbers are read before play, since a win moves the counter on while the events must
    // carry the values from before.
    const int counter = MissionController::Selected->LevelCounter();
    const int index = LevelManager::GlobalLevelIndex();
    // Builds a condition for RunUntil. The name is captured by value because the condition
    // outlives this call, and the added space stops game_fail_level from matching
    // game_fail_levelMission_1.
    auto played = [](const std::string& name) {
        return [name] {
            auto s = Sent();
            return std::any_of(s.begin(), s.end(), [&](const std::string& e) { return e.rfind(name + " ", 0) == 0; });
        };
    };
    SceneManager::LoadScene("Level_1_1");
    ASSERT_TRUE(Engine::RunUntil(played("game_start_level_Mission_1"), 600));
    ASSERT_TRUE(LevelManager::Instance);
    LevelManager::Instance->LevelEnd(true);
    const auto sent = Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "game_complete_level {\"level_number\":" + std::to_string(index) + "}"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "game_complete_levelMission_1 {\"level_number\":" + std::to_string(counter) + "}"),
              sent.end());
    EXPECT_EQ(MissionController::Selected->LevelCounter(), counter + 1);  // the progress moved on after the report

    // The loss needs a fresh run of the level, as the first one has already ended with a win.
    SceneManager::LoadScene("Level_1_1");
    Engine::RunFrames(2);
    ASSERT_TRUE(LevelManager::Instance);
    LevelManager::Instance->LevelEnd(false);
    EXPECT_TRUE(played("game_fail_levelMission_1")());
    EXPECT_TRUE(played("game_fail_level")());
}

TEST_F(ServicesFixture, WithoutProductAnalyticsTheGamesEventsAreDroppedWithOneWarning) {
    // With the SDK there, events go out: no parameters for an empty placement.
    auto* sdk = SceneObject::Create("ProductAnalytics")->AddComponent<ProductAnalyticsSdk>();
    // No facade runs here: the SDK object is made by hand, and the events are read from Buffered()
    // instead of Sent().
    SimpleAnalyticsEvent::SendEvent("PurchaseEquip", "");
    SimpleAnalyticsEvent::SendEvent("PlayerPower", "Greater");
    auto buffered = ProductAnalyticsSdk::Buffered();
    ASSERT_EQ(buffered.size(), 2u);
    EXPECT_EQ(buffered[0].name, "PurchaseEquip");
    EXPECT_TRUE(buffered[0].parameters.is_null() || buffered[0].parameters.empty());
    EXPECT_EQ(buffered[1].parameters.dump(), R"({"placement":"Greater"})");

    // A run that skipped the start-up (or whose consent was refused) has no SDK object: one warning, no errors.
    DestroyImmediate(sdk->gameObject());
    ASSERT_EQ(ProductAnalyticsSdk::Instance(), nullptr);
    // Capture begins after the SDK is gone, so the counts below belong to the three dropped events
    // alone. The single warning names the first of them, PurchaseWeapon.
    LogCapture log;
    SimpleAnalyticsEvent::SendEvent("PurchaseWeapon", "Weapon_MP5");
    SimpleAnalyticsEvent::SendEvent("PlayerPower", "Less");
    SimpleAnalyticsEvent::SendEvent("EnemyThrowedGrenade");
    EXPECT_EQ(log.Count(::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(::LogLevel::Warning, "PurchaseWeapon"));

    // Back again, it gets only what comes after; a later loss of it is said once more.
    sdk = SceneObject::Create("ProductAnalytics")->AddComponent<ProductAnalyticsSdk>();
    SimpleAnalyticsEvent::SendEvent("UnlockedWeapon", "Weapon_Famas");
    // Two events from before the loss plus this one make three: the dropped ones are not kept for
    // later, and the buffer survives the SDK object.
    EXPECT_EQ(ProductAnalyticsSdk::Buffered().size(), 3u);
    EXPECT_EQ(ProductAnalyticsSdk::Buffered().back().name, "UnlockedWeapon");
    DestroyImmediate(sdk->gameObject());
    log.Clear();
    // The SDK's return re-armed the warning, so this loss is reported again, once, in the freshly
    // cleared log.
    SimpleAnalyticsEvent::SendEvent("PurchaseEquip");
    EXPECT_EQ(log.Count(::LogLevel::Warning), 1);
}
