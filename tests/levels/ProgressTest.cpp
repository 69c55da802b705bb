/*
 * Checks how mission progress is stored and read back: the current level pointer, the win counter,
 * and the completion, unlock and active flags. Missions, levels and locations are loaded as
 * assets, while their progress goes to the preference store under keys built from asset and scene
 * names. The tests therefore work from both sides, calling the asset methods and reading the raw
 * keys, or planting raw values and calling the methods. Further tests cover damaged or empty
 * missions, the difficulty estimate and the selected mission after its asset is unloaded.
 */
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include <cmath>
#include <limits>

#include "levels/LocationSO.h"
#include "levels/MissionController.h"
#include "levels/MissionSO.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace {
class ProgressTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
    }
    void TearDown() override { EngineTest::TearDown(); }
    // Returns the loaded asset itself, so a test that changes a field such as StartLoopOffset
    // changes the shared object and puts the value back when done.
    MissionSO* Shipped() { return Resources::Load<MissionSO>("Missions/Mission_1"); }
};

// Builds the mission JSON by joining strings without escaping. The key is placed inside quotes,
// but levels is inserted raw and must already be a JSON array: key A with ["Levels/Level_1_1"]
// gives "Key": "A", "StartLoopOffset": 0, "Levels": ["Levels/Level_1_1"]. A path that is
// registered must be unique to its test.
MissionSO* InMemoryMission(const std::string& path, const std::string& key, const std::string& levels, int loop = 0) {
    Resources::AddInMemory(path, R"({"$type": "MissionSO", "Key": ")" + key + R"(", "StartLoopOffset": )" +
                                     std::to_string(loop) + R"(, "Levels": )" + levels + "}");
    return Resources::Load<MissionSO>(path);
}
}  // namespace

TEST_F(ProgressTest, ShippedMissionHasThreeLevelsInOrderAndAFreshStoreReadsAsNew) {
    MissionSO* m = Shipped();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->LevelCount(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(m->Levels[i]);
        // Scene names count from 1 while list positions count from 0, so position 0 is Level_1_1.
        EXPECT_EQ(m->Levels[i]->SceneName, "Level_1_" + std::to_string(i + 1));
    }
    // With nothing stored the pointer reads 0 but the counter reads 1: the first is a position,
    // the second the number of the level being played.
    EXPECT_EQ(m->LevelIndex(), 0);
    EXPECT_EQ(m->LevelCounter(), 1);
    EXPECT_EQ(m->GetCompletedLevelCount(), 0);
    EXPECT_EQ(m->GetProgress(), 0.0f);
    EXPECT_FALSE(m->IsComplite());
    EXPECT_EQ(m->GetLevel()->SceneName, "Level_1_1");
    EXPECT_TRUE(m->IsActive());
    EXPECT_NE(Resources::Load<LocationSO>("Locations/Location_1"), nullptr);
}

TEST_F(ProgressTest, KeysAreFormedFromTheMissionKeyAndTheSceneNames) {
    MissionSO* m = Shipped();
    // With an argument these methods write, without one they read. The pointer is stored under the
    // bare mission key, the other values under that key plus a suffix.
    m->LevelIndex(2);
    EXPECT_EQ(PreferenceStore::GetInt("Mission_1"), 2);
    m->LevelCounter(5);
    EXPECT_EQ(PreferenceStore::GetInt("Mission_1_counter"), 5);
    // Position 1 is the second level, so its scene name Level_1_2 goes into the key.
    m->SetLevelComplite(1, true);
    EXPECT_EQ(PreferenceStore::GetInt("Mission_1_Level_1_2_complete"), 1);
    // The asset flag overrides the stored one, so it has to be off before the effect of SetActive
    // can be seen.
    m->AllwaysActive = false;
    EXPECT_FALSE(m->IsActive());
    m->SetActive(true);
    EXPECT_EQ(PreferenceStore::GetInt("Mission_1_active"), 1);
    EXPECT_TRUE(m->IsActive());
    m->AllwaysActive = true;

    // A level's own flags use the scene name without a mission prefix, which keeps them apart from
    // the mission's completion keys.
    LevelInfoSO* level = m->Levels[0].Get();
    level->Complete();
    level->Unlock();
    EXPECT_EQ(PreferenceStore::GetInt("Level_1_1_level_completed"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("Level_1_1_level_unlocked"), 1);
    level->Lock();
    EXPECT_FALSE(level->IsUnlocked());

    LocationSO* loc = Resources::Load<LocationSO>("Locations/Location_1");
    EXPECT_FALSE(loc->IsComplete());
    loc->Complete();
    EXPECT_EQ(PreferenceStore::GetInt("Location_IsComplete_Location_1"), 1);
    EXPECT_TRUE(loc->IsComplete());
    loc->UnComplete();
    EXPECT_EQ(PreferenceStore::GetInt("Location_IsComplete_Location_1"), 0);

    // Only exactly 1 counts as set.
    PreferenceStore::SetInt("Mission_1_Level_1_1_complete", 2);
    // The store can hold any integer, so a non-zero test in place of a comparison with 1 would
    // wrongly accept this 5.
    PreferenceStore::SetInt("Location_IsComplete_Location_1", 5);
    EXPECT_FALSE(m->IsLevelComplete(0));
    EXPECT_FALSE(loc->IsComplete());
}

TEST_F(ProgressTest, PlayingThroughTheMissionLoopsBackToTheOffsetAndCountsEveryWin) {
    MissionSO* m = Shipped();
    ASSERT_EQ(m->StartLoopOffset, 1);
    // What the level frame does after each win: mark the level, then advance.
    struct Step {
        int pointerAfter, counterAfter, completedAfter;
    };
    // With three levels and an offset of 1, the pointer goes 0, 1, 2; the next step would be 3,
    // past the end, so it returns to 1 and skips the first level from then on. The counter never
    // loops and reaches 6 after five wins, while the completed count stays at 3 because replays
    // mark levels already marked.
    const Step steps[] = {{1, 2, 1}, {2, 3, 2}, {1, 4, 3}, {2, 5, 3}, {1, 6, 3}};
    for (const Step& s : steps) {
        // CompleteLevel marks the level under the pointer, so it must come before NextLevel;
        // swapped, the first win would mark the second level.
        m->CompleteLevel();
        m->NextLevel();
        EXPECT_EQ(m->LevelIndex(), s.pointerAfter);
        EXPECT_EQ(m->LevelCounter(), s.counterAfter);
        EXPECT_EQ(m->GetCompletedLevelCount(), s.completedAfter);
    }
    EXPECT_TRUE(m->IsComplite());
    EXPECT_FLOAT_EQ(m->GetProgress(), 1.0f);
}

TEST_F(ProgressTest, StoredPointerOutsideTheListIsClampedAndRewritten) {
    MissionSO* m = Shipped();
    PreferenceStore::SetInt("Mission_1", 7);
    // Reading the level repairs the store: 7 is clamped to 2, the last position, and written back,
    // as the raw key shows next.
    EXPECT_EQ(m->GetLevel()->SceneName, "Level_1_3");
    EXPECT_EQ(PreferenceStore::GetInt("Mission_1"), 2);
    PreferenceStore::SetInt("Mission_1", -4);
    EXPECT_EQ(m->GetLevel()->SceneName, "Level_1_1");
    EXPECT_EQ(PreferenceStore::GetInt("Mission_1"), 0);

    // A loop offset past the end is brought back by the same clamp.
    m->StartLoopOffset = 9;
    m->LevelIndex(2);
    // From position 2 the step runs past the end and takes the offset 9, which GetLevel then
    // clamps to 2.
    m->NextLevel();
    EXPECT_EQ(m->GetLevel()->SceneName, "Level_1_3");
    m->StartLoopOffset = 1;
}

TEST_F(ProgressTest, CompleteAllAndUnCompleteAllResetThePointerToTheFirstLevel) {
    MissionSO* m = Shipped();
    m->LevelIndex(2);
    m->CompleteAll();
    EXPECT_TRUE(m->IsComplite());
    EXPECT_EQ(m->GetCompletedLevelCount(), 3);
    EXPECT_EQ(m->GetLevel()->SceneName, "Level_1_1");
    // Moved off 0 first, so the reset made by UnCompleteAll is visible.
    m->LevelIndex(1);
    m->UnCompleteAll();
    EXPECT_EQ(m->GetCompletedLevelCount(), 0);
    EXPECT_EQ(m->LevelIndex(), 0);
    m->LevelIndex(2);
    m->LevelIndexReset();
    EXPECT_EQ(m->LevelIndex(), 0);
}

TEST_F(ProgressTest, IsCompliteStopsAtTheFirstIncompleteLevelAndMissingLevelsAreReported) {
    // The last path has no asset behind it. It still takes up a position, so the count is 3 and
    // the third reference is empty.
    MissionSO* m = InMemoryMission("Test/Gappy", "Gappy", R"(["Levels/Level_1_1", "Levels/Level_1_2", "Levels/Nope"])");
    ASSERT_EQ(m->LevelCount(), 3);
    EXPECT_FALSE(m->Levels[2]);
    m->SetLevelComplite(0, true);
    // Capture starts before the first scan, so the absence of the message proves the scan ended at
    // position 1 and never reached the empty one.
    LogCapture log;
    EXPECT_FALSE(m->IsComplite());
    EXPECT_FALSE(log.Contains("level is null")) << "the scan stopped at the second level";
    m->SetLevelComplite(1, true);
    // An empty position counts as incomplete, so this mission can never be complete even with both
    // real levels done. The position in the message counts from 0.
    EXPECT_FALSE(m->IsComplite());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Gappy: 2 level is null"));
    EXPECT_EQ(m->GetCompletedLevelCount(), 2);
    // A position outside the list reads as not complete.
    EXPECT_FALSE(m->IsLevelComplete(17));

    // A mission without levels: no crash, no level, complete by definition.
    MissionSO* empty = InMemoryMission("Test/Empty", "Empty", "[]");
    EXPECT_EQ(empty->GetLevel(), nullptr);
    EXPECT_TRUE(empty->IsComplite());
    // Progress is 0 even though the mission counts as complete, so callers cannot treat the two as
    // equivalent for an empty list.
    EXPECT_EQ(empty->GetProgress(), 0.0f);
    // The counter still advances from 1 to 2 although there is no level to move to.
    empty->NextLevel();
    EXPECT_EQ(empty->LevelCounter(), 2);
}

TEST_F(ProgressTest, TwoMissionsSharingASceneKeepSeparateCompletionKeys) {
    MissionSO* a = InMemoryMission("Test/A", "A", R"(["Levels/Level_1_1"])");
    MissionSO* b = InMemoryMission("Test/B", "B", R"(["Levels/Level_1_1"])");
    a->CompleteLevel();
    EXPECT_TRUE(a->IsLevelComplete(0));
    EXPECT_FALSE(b->IsLevelComplete(0));
    EXPECT_EQ(PreferenceStore::GetInt("A_Level_1_1_complete"), 1);
    // Both missions refer to the same level asset, and its own key has no mission part, so
    // completing it through one shows in the other.
    a->Levels[0]->Complete();
    EXPECT_TRUE(b->Levels[0]->IsCompleted()) << "the level's own flag is shared";
}

TEST_F(ProgressTest, DifficultyEstimate) {
    LevelInfoSO level;
    level.DifficultyCount = 4;
    level.NeedHealth = 200;
    level.NeedWeaponPower = 100;
    EXPECT_FLOAT_EQ(LevelInfoSO::DifficultyCalc(100, 200, 4), 2.0f);
    // Half of both recommendations gives 2, meeting both gives 0, and having nothing gives 3, the
    // highest grade in the table below.
    EXPECT_EQ(level.GetDifficulty(100, 50), 2);
    EXPECT_EQ(level.GetDifficulty(200, 100), 0);
    EXPECT_EQ(level.GetDifficulty(0, 0), 3);
    struct Case {
        float points;
        int difficulty;
    };
    // Each band includes its upper bound: up to 1 is grade 0, up to 3 is 1, up to 5 is 2, and
    // anything above is 3. The rows sit on and just past the bounds to catch a swapped comparison.
    // NaN compares false with every bound, so its row fixes the answer at 0.
    const Case cases[] = {{-3, 0}, {1, 0}, {1.01f, 1}, {3, 1}, {3.5f, 2}, {5, 2}, {5.01f, 3},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(LevelInfoSO::PointsToDifficulty(c.points), c.difficulty) << c.points;
    // Nothing recommended: no crash, and nothing to fall short of.
    level.NeedHealth = 0;
    level.NeedWeaponPower = 0;
    EXPECT_EQ(level.GetDifficulty(0, 0), 0);
    level.DifficultyCount = 0;
    EXPECT_EQ(level.GetDifficulty(10, 10), 0);
}

TEST_F(ProgressTest, SelectedMissionIsEmptyOnceItsAssetIsGone) {
    MissionController::Selected = Shipped();
    EXPECT_TRUE(MissionController::Selected);
    // Selected does not keep the mission alive: unloading the assets must leave it testing false
    // instead of pointing at a destroyed object.
    Resources::UnloadAll();
    EXPECT_FALSE(MissionController::Selected);
}
