// The second mission played by the autoplay from its first level: the sniper's post through the scope,
// then the yard with the throw-back button, the weapons lying by the covers and the mounted gun, won in order.
#include "support/GameRun.h"
#include "support/TempFolder.h"

TEST(Mission2Flow, TheAutoplayWinsTheSniperPostAndTheYardInOrder) {
    TempFolder data;
    GameOptions options;
    options.frames = 40000;
    options.scene = "Level_2_1";
    const GameRun run = RunAutoplay(data.Path(), options);
    const std::string& out = run.out;
    ASSERT_EQ(run.code, 0) << out;

    const size_t won1 = out.find("level won: Level_2_1");
    const size_t loaded2 = out.find("Scene loaded: Level_2_2");
    const size_t won2 = out.find("level won: Level_2_2");
    ASSERT_NE(won1, std::string::npos) << out;
    ASSERT_NE(won2, std::string::npos) << out;
    EXPECT_LT(won1, loaded2);
    EXPECT_LT(loaded2, won2);
    EXPECT_EQ(out.find("level lost"), std::string::npos) << out;

    // The sniper's post is fought through the scope: raised, and every soldier shot from it.
    EXPECT_GE(run.Count("raising the sniper scope", 0, won1), 1) << out;
    EXPECT_GE(run.Count("sniper shot at the soldier", 0, won1), 5) << out;
    EXPECT_EQ(run.Count("enemy killed", 0, won1), 5) << out;
    // The yard: the loose rocket launcher taken, the mounted gun manned, an enemy grenade thrown back.
    EXPECT_NE(out.find("picking up the weapon by the cover", loaded2), std::string::npos) << out;
    EXPECT_NE(out.find("on the mounted gun at the cover", loaded2), std::string::npos) << out;
    EXPECT_NE(out.find("tapping throw back", loaded2), std::string::npos) << out;
    EXPECT_EQ(run.Count("enemy killed", loaded2, won2), 5) << out;

    // The wins were counted for the second mission.
    StoredProgress stored(data.Path());
    for (const char* level : {"Level_2_1", "Level_2_2"})
        EXPECT_EQ(stored.Int(std::string("Mission_2_") + level + "_complete"), 1) << level;
    EXPECT_EQ(stored.Int("Mission_1_Level_1_1_complete"), 0);
}
