// A level's end against a crash at every write: the store is cut off after its n-th write, as a killed
// process would leave it, then the game starts again on the file. Each reward must be paid exactly once,
// and the mission pointer, "LevelIndex" and the counters must agree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/FrameSingletons.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/player/UserData.h"
#include "frame/player/UserStatsData.h"
#include "levels/LevelInfoSO.h"
#include "levels/LevelManager.h"
#include "levels/LevelUpScreen.h"
#include "levels/MissionController.h"
#include "levels/MissionSO.h"
#include "levels/OwedRewards.h"
#include "levels/WinScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "support/TempFolder.h"

namespace {
struct Progress {
    int exp, money, gold, levelIndex, pointer, counter, complete;
    bool owed;
    bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Progress& p) {
    return o << "exp " << p.exp << " money " << p.money << " gold " << p.gold << " LevelIndex " << p.levelIndex
             << " pointer " << p.pointer << " counter " << p.counter << " complete " << p.complete
             << (p.owed ? " owed" : "");
}

class WinDurabilityTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override {
        Stop();
        PreferenceStore::Close();
        Log::SetConsoleEnabled(true);
    }

    // A game start on the store file: the frame, the first mission selected, any owed record paid.
    void Start() {
        ASSERT_TRUE(PreferenceStore::Open(_folder / PreferenceStore::FileName));
        Engine::Init({});
        _running = true;
        PlaceFrameSingletons();
        mission = Resources::Load<MissionSO>("Missions/Mission_1");
        ASSERT_NE(mission, nullptr);
        MissionController::Selected = mission;
        OwedRewards::PayLeftOver();
    }
    void Stop() {
        if (!_running) return;
        MissionController::Selected.Reset();
        Engine::Shutdown();
        Resources::UnloadAll();
        _running = false;
    }
    // The first level, two kills earned, a level-up reward on its win screen.
    LevelManager* PlayFirstLevel() {
        CreationBatch batch;
        auto* manager = SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
        manager->CurrentLevel = AssetRef<LevelInfoSO>("Levels/Level_1_1");
        LevelRewards::RewardData kills;
        kills.Item = AssetRef<RewardItemSO>("Rewards/Money");
        kills.Purpose = "2 击杀";
        kills.Count = 15;
        manager->DynamicRewards.push_back(kills);
        auto* screens = SceneObject::Create("EndScreens");
        screens->SetActive(false);
        auto* win = screens->AddComponent<WinScreen>();
        auto* levelUp = screens->AddComponent<LevelUpScreen>();
        levelUp->Reward.Item = AssetRef<RewardItemSO>("Rewards/Gold");
        levelUp->Reward.Count = 5;
        win->LevelUp = levelUp;
        return manager;
    }
    Progress Read() const {
        UserData* user = UserData::Instance.Get();
        return {user->Stats->Expirience(),
                user->Currency->GetCount(CurrencyTypes::Money),
                user->Currency->GetCount(CurrencyTypes::Gold),
                LevelManager::GlobalLevelIndex(),
                mission->LevelIndex(),
                mission->LevelCounter(),
                mission->GetCompletedLevelCount(),
                OwedRewards::IsStored()};
    }

    TempFolder _folder;
    bool _running = false;
    MissionSO* mission = nullptr;
};
}  // namespace

TEST_F(WinDurabilityTest, AKillAtAnyWriteOfAWinPaysEachRewardExactlyOnce) {
    // The whole win without a crash: how many writes it takes, and where it ends.
    Start();
    const Progress before = Read();
    const int64_t writesBefore = PreferenceStore::WriteCount();
    LevelManager* manager = PlayFirstLevel();
    manager->LevelEnd(true);
    EXPECT_TRUE(manager->ClaimOwed().paid);
    const int64_t writes = PreferenceStore::WriteCount() - writesBefore;
    const Progress after = Read();
    Stop();
    // Level 1-1: experience 100 (a level up: Gold 5), Money 100 plus 15 for the kills.
    EXPECT_EQ(after, (Progress{before.exp + 100, before.money + 115, before.gold + 5, before.levelIndex + 1,
                               before.pointer + 1, before.counter + 1, before.complete + 1, false}));
    ASSERT_GE(writes, 2);

    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n) + " of " + std::to_string(writes));
        std::filesystem::remove_all(_folder.Path());
        std::filesystem::create_directories(_folder.Path());
        Start();
        ASSERT_EQ(Read(), before);
        PreferenceStore::FailAfterWrites(n);
        manager = PlayFirstLevel();
        manager->LevelEnd(true);
        manager->ClaimOwed();
        Stop();

        LogCapture log;
        Start();
        const Progress restarted = Read();
        // Either the win never happened (the level is played again) or it happened and was paid once.
        EXPECT_TRUE(restarted == before || restarted == after) << restarted;
        if (restarted == after && n < writes) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "Paid the rewards owed by")) << restarted;
        }
        Stop();
    }
}

TEST_F(WinDurabilityTest, AnOwedRecordIsPaidOnceAtTheNextStart) {
    Start();
    const Progress before = Read();
    LevelManager* manager = PlayFirstLevel();
    manager->LevelEnd(true);
    // The run ends before the win screen pays.
    EXPECT_TRUE(OwedRewards::IsStored());
    Stop();

    LogCapture log;
    Start();
    EXPECT_EQ(log.Count("Paid the rewards owed by"), 1);
    EXPECT_TRUE(log.Contains("experience 100, Money 15, Money 100"));
    const Progress paid = Read();
    EXPECT_EQ(paid.money, before.money + 115);
    EXPECT_EQ(paid.exp, before.exp + 100);
    EXPECT_FALSE(paid.owed);
    Stop();
    Start();
    EXPECT_EQ(Read(), paid);
    EXPECT_EQ(log.Count("Paid the rewards owed by"), 1);
}

TEST_F(WinDurabilityTest, AnOwedRecordThatDoesNotReadIsKeptAndLogged) {
    Start();
    PreferenceStore::SetString(OwedRewards::StoreKey, "{\"Level\":\"Level_1_1\",\"Rewards\":7}");
    Stop();
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"OwedRewards\" record does not read"));
    EXPECT_EQ(PreferenceStore::GetString(OwedRewards::StoreKey), "{\"Level\":\"Level_1_1\",\"Rewards\":7}");
}
