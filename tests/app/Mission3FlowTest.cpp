// The third mission played by the autoplay from its first level: the patrols, turret and drone, the truck
// ride with the cars and the helicopter, and the boss, all won in order.
#include "support/GameRun.h"
#include "support/TempFolder.h"

TEST(Mission3Flow, TheAutoplayWinsTheThirdMissionsLevelsInOrder) {
    TempFolder data;
    const GameRun run = RunAutoplayFrom(data.Path(), "Level_3_1", 60000);
    ASSERT_EQ(run.code, 0) << run.out;
    ASSERT_TRUE(run.WonInOrder({"Level_3_1", "Level_3_2", "Level_3_3"}));

    // The wins were counted for the third mission.
    ExpectWinsStored(data.Path(), "Mission_3", {"Level_3_1", "Level_3_2", "Level_3_3"});
}
