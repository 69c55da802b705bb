// The achievement system: statistics that only grow, achievements that open on them or explicitly, claims
// that pay once and together with their mark, the console's commands, the analytics of a claim, and the
// game's own list of achievements.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AchievementsFixture.h"
#include "content/scenes/FrameSingletons.h"
#include "frame/console/ConsoleCommands.h"
#include "frame/console/DebugConsole.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/player/UserData.h"
#include "levels/LocationSO.h"
#include "meta/achievements/AchievementsAddStat.h"
#include "meta/achievements/AchievementsListener.h"
#include "meta/achievements/AchievementsOpener.h"
#include "meta/achievements/AchievementsSystem.h"
#include "meta/rewards/RewardDataApplyer.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/sdk/ProductAnalyticsSdk.h"
#include "platform/store/Preferences.h"
#include "services/analytics/AchievementsAnalyticsSystem.h"
#include "support/TempFolder.h"

using namespace Achievements;

namespace {
// Four achievements over the real system. Kills10 and Kills20 count and share the key "Kills";
// Boss and Odd have an opening value of 0, which makes them plain ones, opened by a stored flag.
// The system's three events are written to one list as "U:", "O:" or "R:" plus the achievement's
// name, so a test can check both what was raised and in which order.
class AchievementsTest : public AchievementsFixture {
protected:
    void SetUp() override {
        AchievementsFixture::SetUp();
        AddCurrencies();
        Resources::AddInMemory("Test/Rewards/Aid", R"({"$type":"RewardItemSO","Name":"UsageItem_AIDKit"})");
        // A weapon is a reward the applier cannot pay. Odd lists it after a payable Money line to
        // test a claim that could only be paid in part.
        Resources::AddInMemory("Test/Rewards/Rifle", R"({"$type":"RewardItemSO","Name":"Weapon_MP5"})");
        Add("Kills10", "Kills", 10, R"([{"Item":"Test/Rewards/Money","Count":100}])");
        Add("Kills20", "Kills", 20, R"([{"Item":"Test/Rewards/Gold","Count":3}])");
        Add("Boss", "Boss", 0, R"([{"Item":"Test/Rewards/Money","Count":50},{"Item":"Test/Rewards/Aid","Count":2}])");
        Add("Odd", "Odd", 0, R"([{"Item":"Test/Rewards/Money","Count":70},{"Item":"Test/Rewards/Rifle","Count":1}])");
        // The order here is the order of the expected events, and it makes Kills10 the first
        // achievement found for "Kills".
        Resources::AddInMemory("Test/Achievements/List", R"({"$type":"AchievementsListSO","Items":[
            "Test/Achievements/Kills10","Test/Achievements/Kills20","Test/Achievements/Boss","Test/Achievements/Odd"]})");
        PlaceFrameSingletons();
        // System() dereferences the instance, so nothing below may run without it.
        ASSERT_TRUE(AchievementsSystem::Initialized());
        System().AchievementsList = AssetRef<AchievementsListSO>("Test/Achievements/List");
        // One loop covers the three events and picks the tag by comparing addresses. The tag is a
        // string literal, so the captured pointer stays valid for as long as the listener does.
        for (auto* e : {&System().UpdateEvent, &System().OpenEvent, &System().RewardEvent}) {
            const char* tag = e == &System().UpdateEvent ? "U:" : e == &System().OpenEvent ? "O:" : "R:";
            e->AddListener([this, tag](AchievementDataSO* a) { events.push_back(tag + (a ? a->name : "?")); });
        }
    }
    static AchievementsSystem& System() { return *AchievementsSystem::Instance; }
    // EXPECT is used because gtest's ASSERT macros need a function returning void. An unknown name
    // is therefore reported as a failure and the result can still be null.
    static AchievementDataSO* A(const std::string& name) {
        AchievementDataSO* a = nullptr;
        EXPECT_TRUE(AchievementsSystem::TryGetAchievementByName(name, a)) << name;
        return a;
    }
    static int Money() { return CurrencyManager::Instance->GetCount(CurrencyTypes::Money); }
    static int Gold() { return CurrencyManager::Instance->GetCount(CurrencyTypes::Gold); }
    // Returns the events recorded since the last call and empties the list, so each check sees
    // only its own step. A bare Take() discards what the setup raised.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};
using Events = std::vector<std::string>;
}  // namespace

TEST_F(AchievementsTest, ACountingAchievementOpensOnceWhenItsStatisticReachesItsValue) {
    // The last argument says whether the statistic may go down; false allows growth only. At 9
    // both targets (10 and 20) are still ahead, so there are updates but no opening.
    AchievementsSystem::SetStat("Kills", 9, false);
    EXPECT_EQ(Take(), (Events{"U:Kills10", "U:Kills20"}));
    AchievementsSystem::AddStat("Kills", 1);
    EXPECT_EQ(AchievementsSystem::GetStat("Kills"), 10);
    // The events go achievement by achievement: Kills10 is updated and opened before Kills20 is
    // updated.
    EXPECT_EQ(Take(), (Events{"U:Kills10", "O:Kills10", "U:Kills20"}));
    EXPECT_TRUE(A("Kills10")->IsOpened());
    EXPECT_TRUE(AchievementsSystem::GetAchievement("Kills"));  // the first of the key
    // Further growth reaches only what is still closed.
    AchievementsSystem::AddStat("Kills", 1);
    EXPECT_EQ(AchievementsSystem::GetStat("Kills"), 11);
    // Kills10 is already open, so the step from 10 to 11 is news for Kills20 alone.
    EXPECT_EQ(Take(), (Events{"U:Kills20"}));
    EXPECT_EQ(A("Kills20")->Value(), 11);
    EXPECT_EQ(A("Kills10")->Value(), 10);  // clamped to its target

    // Statistics only grow, unless a write says otherwise; an equal value is no change.
    AchievementsSystem::SetStat("Kills", 7, false);
    AchievementsSystem::SetStat("Kills", 11, false);
    // The lower value 7, the equal value 11 and the negative amount all leave 11 in place and
    // raise no event.
    AchievementsSystem::AddStat("Kills", -3);
    EXPECT_EQ(AchievementsSystem::GetStat("Kills"), 11);
    EXPECT_TRUE(Take().empty());
    // With true the write is taken as it is, even downwards from 11 to 5.
    AchievementsSystem::SetStat("Kills", 5, true);
    EXPECT_EQ(AchievementsSystem::GetStat("Kills"), 5);
    // Growth near the top of the range stops there instead of wrapping below zero.
    AchievementsSystem::SetStat("Kills", 2147483600, false);
    // Only 47 is left below the largest int, so adding 1000 stops at 2147483647. A wrapped,
    // negative count would close achievements already reached.
    AchievementsSystem::AddStat("Kills", 1000);
    EXPECT_EQ(AchievementsSystem::GetStat("Kills"), 2147483647);
}

TEST_F(AchievementsTest, AchievementsSharingAKeyOpenTogetherAndAreClaimedSeparately) {
    // One jump from 0 to 25 passes both targets, and each achievement still gets its own update
    // and opening.
    AchievementsSystem::AddStat("Kills", 25);
    EXPECT_EQ(Take(), (Events{"U:Kills10", "O:Kills10", "U:Kills20", "O:Kills20"}));
    EXPECT_EQ(AchievementsSystem::GetAchievementsByKey("Kills").size(), 2u);
    const int money = Money(), gold = Gold();
    // The second achievement is claimed first, to show that a claim touches neither the mark nor
    // the reward of the other one with the same key.
    EXPECT_TRUE(AchievementsSystem::ClaimRewards(A("Kills20")));
    // A claim raises an update and then the reward event, for the claimed achievement only.
    EXPECT_EQ(Take(), (Events{"U:Kills20", "R:Kills20"}));
    EXPECT_EQ(Gold(), gold + 3);
    EXPECT_EQ(Money(), money);
    EXPECT_TRUE(A("Kills10")->CanGetRewards());
    EXPECT_TRUE(AchievementsSystem::ClaimRewards(A("Kills10")));
    EXPECT_EQ(Money(), money + 100);
    // Each is claimed once.
    EXPECT_FALSE(AchievementsSystem::ClaimRewards(A("Kills10")));
    EXPECT_FALSE(AchievementsSystem::ClaimRewards(A("Kills20")));
    EXPECT_EQ(Money(), money + 100);
    EXPECT_EQ(Gold(), gold + 3);
    // The mark is stored under the achievement's name, not its key; under "Kills" the two could
    // not be claimed separately.
    EXPECT_EQ(PreferenceStore::GetInt("AchievementsReward_Kills10"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("AchievementsReward_Kills20"), 1);

    // A reset statistic makes both claimable again once reached.
    Take();
    // The reset clears the claim marks along with the count; otherwise Kills10, claimed above,
    // could not be claimable again at 10.
    AchievementsSystem::ResetStat("Kills");
    EXPECT_EQ(Take(), (Events{"U:Kills10", "U:Kills20"}));
    // Closed again with the count at 0, so there is nothing to claim until the target is reached
    // once more.
    EXPECT_FALSE(A("Kills10")->CanGetRewards());
    AchievementsSystem::AddStat("Kills", 10);
    EXPECT_TRUE(A("Kills10")->CanGetRewards());
}

TEST_F(AchievementsTest, PlainAchievementsOpenAndCloseExplicitly) {
    EXPECT_FALSE(AchievementsSystem::OpenAchievement("Nobody", true));
    EXPECT_FALSE(A("Boss")->CanGetRewards());  // closed, though never claimed
    EXPECT_TRUE(AchievementsSystem::OpenAchievement("Boss", true));
    EXPECT_EQ(Take(), (Events{"U:Boss", "O:Boss"}));
    EXPECT_EQ(PreferenceStore::GetInt("Achievements_Boss"), 1);
    // The result tells that the achievement was found, not that anything changed; only the unknown
    // key "Nobody" gives false.
    EXPECT_TRUE(AchievementsSystem::OpenAchievement("Boss", true));  // already open: no change, no event
    EXPECT_TRUE(Take().empty());
    // A statistic does not open a plain achievement.
    AchievementsSystem::AddStat("Boss", 5);
    // The value of a plain achievement comes from its flag, so the 5 stored as a statistic under
    // the same key does not show.
    EXPECT_EQ(A("Boss")->Value(), 0);

    const int aid = PlayerEquipmentData::GetItemCount("UsageItem_AIDKit");
    EXPECT_TRUE(AchievementsSystem::ClaimRewards(A("Boss")));
    // The aid kits go to the equipment count, unlike the Money line of the same claim.
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("UsageItem_AIDKit"), aid + 2);
    // Closing forgets the claim: reopened, it pays again.
    Take();
    // Closing raises an update but no opening event, and it removes the claim mark together with
    // the flag.
    EXPECT_TRUE(AchievementsSystem::OpenAchievement("Boss", false));
    EXPECT_EQ(Take(), (Events{"U:Boss"}));
    EXPECT_FALSE(PreferenceStore::HasKey("AchievementsReward_Boss"));
    EXPECT_FALSE(A("Boss")->CanGetRewards());
    AchievementsSystem::OpenAchievement("Boss", true);
    EXPECT_TRUE(A("Boss")->CanGetRewards());

    // Opening a counting achievement explicitly stores the flag but does not open it.
    Take();
    EXPECT_TRUE(AchievementsSystem::OpenAchievement("Kills", true));
    // Only the first achievement of the key is told. It stays closed because a counting one is
    // judged by its statistic, which is still 0 here.
    EXPECT_EQ(Take(), (Events{"U:Kills10"}));
    EXPECT_FALSE(A("Kills10")->IsOpened());

    // Everything of the list forgotten, with an update for each.
    AchievementsSystem::AddStat("Kills", 30);
    // Together with the statistic of 30 and the open Boss, this leaves a count, a flag and a claim
    // mark in the store for ResetAll to remove.
    AchievementsSystem::ClaimRewards(A("Kills10"));
    Take();
    AchievementsSystem::ResetAll();
    // Odd was never touched and still gets its update: the reset goes through the list, not
    // through what happens to be stored.
    EXPECT_EQ(Take(), (Events{"U:Kills10", "U:Kills20", "U:Boss", "U:Odd"}));
    for (const char* key : {"AchievementsStat_Kills", "Achievements_Boss", "AchievementsReward_Kills10", "AchievementsReward_Boss"})
        EXPECT_FALSE(PreferenceStore::HasKey(key)) << key;
}

TEST_F(AchievementsTest, AClaimWithALineThatCannotBePaidIsNotMadeAtAll) {
    AchievementsSystem::OpenAchievement("Odd", true);
    const int money = Money();
    LogCapture log;
    // The Money line comes first in Odd. Every line has to be checked before the first is paid, or
    // the 70 would be handed out and then again at each new try.
    EXPECT_FALSE(AchievementsSystem::ClaimRewards(A("Odd")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Achievement 'Odd': the reward Weapon_MP5 x1 cannot be paid"));
    // Neither the payable line nor the mark: the claim stays open for when the content is mended.
    EXPECT_EQ(Money(), money);
    EXPECT_FALSE(PreferenceStore::HasKey("AchievementsReward_Odd"));
    EXPECT_TRUE(A("Odd")->CanGetRewards());
    EXPECT_EQ(std::count(events.begin(), events.end(), "R:Odd"), 0);
}

TEST_F(AchievementsTest, AClaimCutShortByADeadProcessLeavesBothOrNeither) {
    // The cut has to be seen from a file that is opened again, so the store in use is closed and
    // each turn gets a fresh one.
    PreferenceStore::Close();
    for (int n = 1; n <= 6; ++n) {
        TempFolder data;
        const auto file = data / PreferenceStore::FileName;
        ASSERT_TRUE(PreferenceStore::Open(file));
        AchievementsSystem::OpenAchievement("Boss", true);
        const int money = Money();
        const int aidBefore = PlayerEquipmentData::GetItemCount("UsageItem_AIDKit");
        // Set after the achievement is opened, so that n counts only the writes of the claim
        // itself.
        PreferenceStore::FailAfterWrites(n);
        // The result is ignored: what counts is what the reopened file holds.
        AchievementsSystem::ClaimRewards(A("Boss"));
        PreferenceStore::Close();
        ASSERT_TRUE(PreferenceStore::Open(file));
        const bool marked = PreferenceStore::HasKey("AchievementsReward_Boss");
        const int paid = Money() - money;
        const int aid = PlayerEquipmentData::GetItemCount("UsageItem_AIDKit") - aidBefore;
        // The mark, the Money and the aid kits must reach the file together. A mark without the
        // payment would cost the player the reward; a payment without the mark would let it be
        // claimed twice.
        EXPECT_TRUE((marked && paid == 50 && aid == 2) || (!marked && paid == 0 && aid == 0))
            << n << ": marked " << marked << ", money " << paid << ", aid kits " << aid;
        // Closed before the temporary folder is removed at the end of the turn, while the file
        // would otherwise still be in use.
        PreferenceStore::Close();
    }
    // The test closed the store it was given, so one is open again before the teardown runs.
    PreferenceStore::OpenInMemory();
}

TEST_F(AchievementsTest, StatisticsAreKeptWithoutAnInstance) {
    // A scene without the frame singletons (a tool, a test) still keeps the count for the next scene.
    DestroyImmediate(AchievementsSystem::Instance->gameObject());
    ASSERT_FALSE(AchievementsSystem::Initialized());
    // The count goes straight to the store and needs no list. Opening does need one, because the
    // instance's list is what links a key to its achievements, hence the false and the empty
    // result below.
    AchievementsSystem::AddStat("Kills", 4);
    EXPECT_EQ(AchievementsSystem::GetStat("Kills"), 4);
    EXPECT_FALSE(AchievementsSystem::OpenAchievement("Boss", true));
    EXPECT_TRUE(AchievementsSystem::GetAchievementsByKey("Kills").empty());
    // An empty key is refused rather than stored under the bare prefix.
    LogCapture log;
    // The stored key is "AchievementsStat_" plus the statistic's key, so an empty one would give
    // the bare prefix.
    AchievementsSystem::AddStat("", 1);
    EXPECT_FALSE(PreferenceStore::HasKey("AchievementsStat_"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "without a key"));
}

TEST_F(AchievementsTest, SceneComponentsTheConsoleAndTheBadgeReachTheSystem) {
    auto* o = SceneObject::Create("Hooks");
    auto* add = o->AddComponent<AchievementsAddStat>();
    add->StatKey = "Kills";
    add->Value = 3;
    add->AddStat();
    // The overload with a key replaces only StatKey; the amount is still the component's Value, so
    // "Other" becomes 3.
    add->AddStat("Other");
    auto* opener = o->AddComponent<AchievementsOpener>();
    opener->Key = "Kills";
    opener->AddStat(4);
    // 3 from the first component plus 4 from the opener, which adds to its own Key.
    EXPECT_EQ(AchievementsSystem::GetStat("Kills"), 7);
    EXPECT_EQ(AchievementsSystem::GetStat("Other"), 3);
    // The frame singletons carry the listener: an achievement that opens lights the menu's badge.
    Engine::RunFrames(1);
    // At 7 neither "Kills" achievement has opened, so the badge must still be dark; counting alone
    // does not light it.
    EXPECT_EQ(PreferenceStore::GetInt("PPNotification_AchievementNew"), 0);
    opener->Key = "Boss";
    opener->OpenAchievement();
    EXPECT_TRUE(A("Boss")->IsOpened());
    EXPECT_EQ(PreferenceStore::GetInt("PPNotification_AchievementNew"), 1);

    ConsoleCommands::RegisterAll();
    // 7 + 3 reaches the target of Kills10 exactly.
    EXPECT_TRUE(DebugConsole::Execute("achiev.add Kills 3"));
    EXPECT_TRUE(A("Kills10")->IsOpened());
    EXPECT_TRUE(DebugConsole::Execute("achiev.open Odd"));
    EXPECT_TRUE(A("Odd")->IsOpened());
    // An amount that is not a number makes the command fail.
    EXPECT_FALSE(DebugConsole::Execute("achiev.add Kills many"));
    // The whole list is reset: the "Kills" count and Odd's flag both go, though the command names
    // neither.
    EXPECT_TRUE(DebugConsole::Execute("achiev.reset x 0"));
    EXPECT_EQ(AchievementsSystem::GetStat("Kills"), 0);
    EXPECT_FALSE(A("Odd")->IsOpened());
}

TEST_F(AchievementsTest, AClaimIsReportedToProductAnalyticsOnce) {
    SceneObject::Create("ProductAnalytics")->AddComponent<ProductAnalyticsSdk>();
    auto* analytics = SceneObject::Create("Analytics")->AddComponent<AchievementsAnalyticsSystem>();
    Engine::RunFrames(1);
    AchievementsSystem::OpenAchievement("Boss", true);
    AchievementsSystem::ClaimRewards(A("Boss"));
    // Refused, since Boss is already claimed, so nothing is added to the one report checked below.
    AchievementsSystem::ClaimRewards(A("Boss"));
    auto sent = ProductAnalyticsSdk::Buffered();
    // Asserted because the next lines read the first entry.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "AchievementReward");
    EXPECT_EQ(sent[0].parameters.dump(), R"({"placement":"Boss"})");
    // A failing SDK is logged; the claim stands.
    AchievementsSystem::AddStat("Kills", 10);
    ProductAnalyticsSdk::ThrowOnNextReport();
    LogCapture log;
    // The report fails inside the claim, yet the claim still returns true: trouble in a listener
    // must not cost the player the reward.
    EXPECT_TRUE(AchievementsSystem::ClaimRewards(A("Kills10")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AchievementReward"));
    // Gone with its scene, it sends nothing more, whatever the system's lifetime.
    DestroyImmediate(analytics->gameObject());
    AchievementsSystem::OpenAchievement("Odd", true);
    // Odd cannot be claimed, because its rifle cannot be paid, so it is marked as received
    // directly.
    AchievementsSystem::SetRewardsReceived(A("Odd"));
    // Still only the report for Boss: the one for Kills10 failed and was not buffered, and the one
    // for Odd had no sender left.
    EXPECT_EQ(ProductAnalyticsSdk::Buffered().size(), 1u);
}

// The game's own content: the achievements the game counts exist, and every reward line anywhere in the
// data assets is one the reward applier pays.
TEST(AchievementsContent, TheListCoversWhatTheGameCountsAndEveryRewardLineIsPayable) {
    Log::SetConsoleEnabled(false);
    PreferenceStore::OpenInMemory();
    Engine::Init({});
    // No fixture here: the test needs the game's own assets and not the ones held in memory, so it
    // opens the store and starts the engine itself.
    auto* list = Resources::Load<AchievementsListSO>("Achievements/AchievementsList");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> keys;
    for (const auto& a : list->Items) keys.push_back(a->Key);
    auto has = [&](const std::string& key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    EXPECT_TRUE(has("Headshots"));
    EXPECT_TRUE(has("BuyItems"));
    const std::filesystem::path resources = std::filesystem::path(Os::ContentDir()) / "resources";
    int locations = 0;
    for (const auto& entry : std::filesystem::directory_iterator(resources / "Locations")) {
        if (entry.path().extension() != ".json") continue;
        auto* location = Resources::Load<LocationSO>("Locations/" + entry.path().stem().string());
        if (!location) continue;  // a map picture, not a location
        ++locations;
        // A location's key is built from its Name field, not from its file name, so renaming a
        // location means changing the key in the achievement too.
        EXPECT_TRUE(has("COMPLETE_" + location->Name)) << location->Name;
    }
    // Guards against a loop that passes because it found no locations to check.
    EXPECT_GE(locations, 2);

    // Any object of the reward line's shape ({"Item": ..., "Count": ...}) in any asset.
    int lines = 0;
    // A std::function, because the lambda calls itself by name to go down the tree.
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& j, const std::string& where) {
        if (j.is_object()) {
            // The two contains checks must come first: on a const Json, reading a missing key with
            // [] is not allowed.
            if (j.contains("Item") && j.contains("Count") && j["Item"].is_string()) {
                LevelRewards::RewardData line;
                line.Read(j);
                ++lines;
                EXPECT_TRUE(RewardDataApplyer::CanApply(line)) << where << ": " << j.dump();
            }
            // The children of a matching line are walked as well, so lines nested inside other
            // lines are found.
            for (const auto& [k, v] : j.items()) walk(v, where);
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v, where);
        }
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(resources)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With false as the last argument a malformed file gives a discarded value instead of an
        // exception, so the check below can name the file.
        Json j = Json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << entry.path();
        walk(j, std::filesystem::relative(entry.path(), resources).string());
    }
    // If the shape of the reward lines changed, the walk would match nothing and pass; this
    // minimum makes that fail.
    EXPECT_GT(lines, 10);
    // The engine goes first and the assets after it, the same order as in the fixture's teardown,
    // so that objects are gone before the assets they refer to.
    Engine::Shutdown();
    Resources::UnloadAll();
}
