/*
 * Checks what LevelManager does when a level starts and ends: which reward modules and event
 * channels it calls, in what order, and what progress it stores. Modules and channels write to one
 * shared log, so their order relative to each other can be compared. The mission tests build on
 * the same fixture and add a selected mission of two levels. They look at progress twice, while
 * the win event is being raised and after LevelEnd has returned.
 */
#include <string>
#include <vector>

#include "LevelsFixture.h"
#include "levels/IDynamicRewardModule.h"
#include "levels/LevelManager.h"
#include "levels/MissionController.h"
#include "levels/MissionSO.h"
#include "platform/core/Scene.h"

namespace {
// Records the order in which the level end pays the modules.
class RecordingModule : public SceneComponent, public IDynamicRewardModule {
public:
    // Borrowed from the fixture, not owned. It has to be set before Reward runs, because Reward
    // uses it unchecked.
    std::vector<std::string>* log = nullptr;
    void Reward(bool isWon) override { log->push_back(gameObject()->name + (isWon ? ":won" : ":lost")); }
};

class LevelManagerTest : public LevelsFixture {
protected:
    void SetUp() override {
        LevelsFixture::SetUp();
        for (const char* id : {"Start", "Win", "Fail"})
            Resources::AddInMemory(std::string("Test/Events/") + id,
                                   std::string(R"({"$type":"EventSO","ID":")") + id + "\"}");
        CreationBatch batch;
        manager = SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
        manager->StartEvent = AssetRef<EventSO>("Test/Events/Start");
        manager->WinEvent = AssetRef<EventSO>("Test/Events/Win");
        manager->FailEvent = AssetRef<EventSO>("Test/Events/Fail");
        // Listens on the loaded event assets themselves, so the log shows that the channel was
        // raised and not merely that the manager holds a reference to it.
        for (const char* id : {"Start", "Win", "Fail"})
            Resources::Load<EventSO>(std::string("Test/Events/") + id)
                ->Actions.AddListener([this](const std::string& channel, const EventValues*) { log.push_back(channel); });
        // A plain transform sits between the two real modules. It must be passed over without
        // keeping B from being paid.
        for (const char* name : {"A", "NotAModule", "B"}) {
            auto* o = SceneObject::Create(name);
            if (std::string(name) == "NotAModule") {
                manager->RewardModules.push_back(o->transform());
                continue;
            }
            auto* m = o->AddComponent<RecordingModule>();
            m->log = &log;
            manager->RewardModules.push_back(m);
        }
    }
    LevelManager* manager = nullptr;
    std::vector<std::string> log;
};
}  // namespace

// The newest manager takes over Instance. When it is destroyed, Instance becomes null and does not
// fall back to the first one, although that still exists.
TEST_F(LevelManagerTest, InstanceIsTheLatestAndEmptyOnceGone) {
    EXPECT_EQ(LevelManager::Instance.Get(), manager);
    auto* second = SceneObject::Create("Second")->AddComponent<LevelManager>();
    EXPECT_EQ(LevelManager::Instance.Get(), second);
    Destroy(second->gameObject());
    Engine::RunFrames(1);
    EXPECT_EQ(LevelManager::Instance.Get(), nullptr);
}

// Of three calls only the first acts; the other two each log the message, hence the count of 2.
// The modules come before the event in the log, so rewards are already added when Win listeners
// run.
TEST_F(LevelManagerTest, EndActsOnceAndPaysModulesInListOrder) {
    LogCapture capture;
    manager->LevelEnd(true);
    manager->LevelEnd(true);
    manager->LevelEnd(false);
    EXPECT_EQ(log, (std::vector<std::string>{"A:won", "B:won", "Win"}));
    EXPECT_EQ(capture.Count("Please, stop calling end"), 2);
    EXPECT_TRUE(manager->IsEndCalled());
}

// The first result holds: a later win changes neither the log nor the stored progress.
TEST_F(LevelManagerTest, LossStaysLostAndWritesNothing) {
    manager->LevelEnd(false);
    manager->LevelEnd(true);
    EXPECT_EQ(log, (std::vector<std::string>{"A:lost", "B:lost", "Fail"}));
    EXPECT_FALSE(PreferenceStore::HasKey("LevelIndex"));
}

TEST_F(LevelManagerTest, StartRaisesTheStartChannel) {
    manager->LevelStart();
    EXPECT_EQ(log, (std::vector<std::string>{"Start"}));
}

// Without an argument GlobalLevelIndex reads, with one it writes. After a reset it reads 0, so the
// reset stores a zero; removing the key would bring back the default of 1.
TEST_F(LevelManagerTest, GlobalIndexDefaultsToOneAndResetWritesZero) {
    EXPECT_EQ(LevelManager::GlobalLevelIndex(), 1);
    LevelManager::GlobalLevelIndex(5);
    EXPECT_EQ(PreferenceStore::GetInt("LevelIndex", -1), 5);
    LevelManager::GlobalLevelIndexReset();
    EXPECT_EQ(LevelManager::GlobalLevelIndex(), 0);
}

namespace {
class LevelManagerMissionTest : public LevelManagerTest {
protected:
    void SetUp() override {
        LevelManagerTest::SetUp();
        Resources::AddInMemory("Test/Levels/A", R"({"$type":"LevelInfoSO","SceneName":"TestLevelA","Expirience":10})");
        Resources::AddInMemory("Test/Levels/B", R"({"$type":"LevelInfoSO","SceneName":"TestLevelB"})");
        Resources::AddInMemory("Test/Mission",
                               R"({"$type":"MissionSO","Key":"TestMission","Levels":["Test/Levels/A","Test/Levels/B"]})");
        SceneRegistry::Register("TestLevelB", [] { SceneObject::Create("LevelBMarker"); });
        mission = Resources::Load<MissionSO>("Test/Mission");
        ASSERT_NE(mission, nullptr);
        MissionController::Selected = mission;
        // Takes a snapshot from inside the win event, the only moment that shows whether progress
        // is written before or after the event is raised.
        Resources::Load<EventSO>("Test/Events/Win")->Actions.AddListener([this](const std::string&, const EventValues*) {
            seenAtWin = {LevelManager::GlobalLevelIndex(), mission->LevelCounter(), mission->LevelIndex()};
        });
    }
    void TearDown() override {
        // Selected is static and outlives the fixture, so it is cleared here to keep the mission
        // out of later tests.
        MissionController::Selected.Reset();
        LevelManagerTest::TearDown();
    }
    MissionSO* mission = nullptr;
    std::vector<int> seenAtWin;
};
}  // namespace

// Listeners still see the level just won: global index 1, counter 1, mission index 0. Afterwards
// the values are 2, 2 and 1, and the second LevelEnd does not move them again.
TEST_F(LevelManagerMissionTest, WinRaisesBeforeTheProgressWritesThenAdvancesOnce) {
    manager->LevelEnd(true);
    manager->LevelEnd(true);
    EXPECT_EQ(seenAtWin, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(PreferenceStore::GetInt("LevelIndex", -1), 2);
    EXPECT_EQ(mission->LevelIndex(), 1);
    EXPECT_EQ(mission->LevelCounter(), 2);
    EXPECT_TRUE(mission->IsLevelComplete(0));

    // The next level is the one after the one just won.
    EXPECT_TRUE(manager->LoadNextLevel());
    Engine::RunFrames(2);
    EXPECT_NE(FindObjectByName("LevelBMarker"), nullptr);
}

// The win event is still raised without a mission, but no index is stored and there is no next
// level to load. The mission asset stays loaded, so its own index can be checked as unchanged.
TEST_F(LevelManagerMissionTest, WinWithoutAMissionWritesNothing) {
    MissionController::Selected.Reset();
    LogCapture capture;
    manager->LevelEnd(true);
    EXPECT_TRUE(capture.Contains("Mission not selected"));
    EXPECT_EQ(log.back(), "Win");
    EXPECT_FALSE(PreferenceStore::HasKey("LevelIndex"));
    EXPECT_EQ(mission->LevelIndex(), 0);
    EXPECT_FALSE(manager->LoadNextLevel());
}
