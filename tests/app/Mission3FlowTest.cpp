// The third mission played by the autoplay from its first level: the patrols, turret and drone, the truck
// ride with the cars and the helicopter, and the boss, all won in order.
#include "support/GameRun.h"
#include "support/TempFolder.h"

TEST(Mission3Flow, TheAutoplayWinsTheThirdMissionsLevelsInOrder) {
    TempFolder data;
    GameOptions options;
    options.frames = 60000;
    options.scene = "Level_3_1";
    const GameRun run = RunAutoplay(data.Path(), options);
    const std::string& out = run.out;
    ASSERT_EQ(run.code, 0) << out;

    const size_t won1 = out.find("level won: Level_3_1");
    const size_t won2 = out.find("level won: Level_3_2");
    const size_t won3 = out.find("level won: Level_3_3");
    ASSERT_NE(won1, std::string::npos) << out;
    ASSERT_NE(won2, std::string::npos) << out;
    ASSERT_NE(won3, std::string::npos) << out;
    EXPECT_LT(won1, out.find("Scene loaded: Level_3_2"));
    EXPECT_LT(out.find("Scene loaded: Level_3_2"), won2);
    EXPECT_LT(won2, out.find("Scene loaded: Level_3_3"));
    EXPECT_LT(out.find("Scene loaded: Level_3_3"), won3);
    EXPECT_EQ(out.find("level lost"), std::string::npos) << out;

    // The wins were counted for the third mission.
    StoredProgress stored(data.Path());
    for (const char* level : {"Level_3_1", "Level_3_2", "Level_3_3"})
        EXPECT_EQ(stored.Int(std::string("Mission_3_") + level + "_complete"), 1) << level;
    EXPECT_EQ(stored.Int("Mission_1_Level_1_1_complete"), 0);
}
