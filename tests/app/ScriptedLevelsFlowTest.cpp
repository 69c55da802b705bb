// The scripted levels played by the autoplay like a finger, from their own scenes: the cut points and
// scenes pass (offers taken, the timing shot made) and each level is won, pays the case it opened and is
// counted for its mission.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/store/Preferences.h"
#include "support/TempFolder.h"

namespace {
struct GameRun {
    int code = -1;
    std::string out;
};
GameRun Play(const std::string& scene, const TempFolder& data) {
    Log::SetConsoleEnabled(false);
    GameOptions options;
    options.headless = true;
    options.autoplay = true;
    options.frames = 60 * 120;
    options.scene = scene;
    options.dataDir = data.Path().string();
    testing::internal::CaptureStdout();
    GameRun run;
    run.code = RunGame(options);
    run.out = testing::internal::GetCapturedStdout();
    Os::SetDataFolder({});
    return run;
}
}  // namespace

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
        GameRun run = Play(c.scene, data);
        // The run ends on its frame limit: after the mission's last level it plays on from its loop start.
        size_t at = 0;
        for (const char* line : c.seen) {
            const size_t found = run.out.find(line, at);
            ASSERT_NE(found, std::string::npos) << line << "\n" << run.out;
            at = found;
        }
        EXPECT_EQ(run.out.find("level lost"), std::string::npos) << run.out;
        PreferenceStore::Open(data.Path() / PreferenceStore::FileName);
        EXPECT_EQ(PreferenceStore::GetInt(std::string(c.mission) + "_" + c.scene + "_complete", 0), 1);
        PreferenceStore::Close();
    }
}
