// The second mission played by the autoplay from its first level: the sniper's post through the scope,
// then the yard with the throw-back button, the weapons lying by the covers and the mounted gun, won in order.
#include "support/GameRun.h"
#include "support/TempFolder.h"

TEST(Mission2Flow, TheAutoplayWinsTheSniperPostAndTheYardInOrder) {
    TempFolder data;
    const GameRun run = RunAutoplayFrom(data.Path(), "Level_2_1", 40000);
    const std::string& out = run.out;
    ASSERT_EQ(run.code, 0) << out;
    std::vector<GameRun::Told> told;
    ASSERT_TRUE(run.WonInOrder({"Level_2_1", "Level_2_2"}, &told));
    const size_t won1 = told[0].won, loaded2 = told[1].loaded, won2 = told[1].won;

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
    ExpectWinsStored(data.Path(), "Mission_2", {"Level_2_1", "Level_2_2"});
}
