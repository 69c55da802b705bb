// The scripted levels played by the autoplay like a finger, from their own scenes: the cut points and
// scenes pass (offers taken, the timing shot made) and each level is won, pays the case it opened and is
// counted for its mission.
#include "support/GameRun.h"
#include "support/TempFolder.h"

TEST(ScriptedLevelsFlow, TheAutoplayWinsTheScriptedLevels) {
    struct Case {
        const char* scene;
        const char* mission;
        std::vector<const char*> seen;  // what the finger did on the way, in order
    };
    for (const Case& c : std::vector<Case>{
             {"Level_2_3", "Mission_2", {"an offer: tapping Take", "level won: Level_2_3", "reward paid: 箱子 150"}},
             {"Level_3_4", "Mission_3", {"timing shot: marker at", "an offer: tapping Take", "level won: Level_3_4"}},
         }) {
        SCOPED_TRACE(c.scene);
        TempFolder data;
        GameOptions options;
        options.frames = 60 * 120;
        options.scene = c.scene;
        const GameRun run = RunAutoplay(data.Path(), options);
        // The run ends on its frame limit: after the mission's last level it plays on from its loop start.
        size_t at = 0;
        for (const char* line : c.seen) {
            const size_t found = run.out.find(line, at);
            ASSERT_NE(found, std::string::npos) << line << "\n" << run.out;
            at = found;
        }
        EXPECT_EQ(run.out.find("level lost"), std::string::npos) << run.out;
        StoredProgress stored(data.Path());
        EXPECT_EQ(stored.Int(std::string(c.mission) + "_" + c.scene + "_complete"), 1);
    }
}
