// The developer console driven headless from a script file: commands run against the real scene and store.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Game.h"
#include "app/GameOptions.h"
#include "frame/console/DevelopmentBuild.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/store/Preferences.h"
#include "support/TempFolder.h"

namespace {
// Runs the whole game from a console script and checks three results: the exit code, the echoed
// output and the values left on disk. Each run gets a temporary data folder, and the stored values
// are read by opening the preference file again after the game has ended. Two runs may share one
// folder, so the second starts from what the first saved.
struct ScriptRun {
    int code = 0;
    std::string out;
};
ScriptRun RunScript(const TempFolder& data, const std::string& script) {
    std::ofstream(data / "commands.txt") << script;
    GameOptions options = GameOptions::Parse(
        {"--scene", "MainMenu", "--data-dir", data.Path().string(), "--console-script", (data / "commands.txt").string()});
    EXPECT_EQ(options.error, "");
    testing::internal::CaptureStdout();
    ScriptRun r;
    r.code = RunGame(options);
    r.out = testing::internal::GetCapturedStdout();
    // The run pointed the process at the temporary folder; clearing that keeps later tests from
    // using a folder that is about to go.
    Os::SetDataFolder({});
    return r;
}
int StoredInt(const TempFolder& data, const std::string& key) {
    PreferenceStore::Open(data.Path() / PreferenceStore::FileName);
    // -1 stands for a key that was never written, so it cannot be taken for a stored zero.
    int v = PreferenceStore::GetInt(key, -1);
    PreferenceStore::Close();
    return v;
}
}  // namespace

TEST(ConsoleScript, HeadlessScriptRunsEachCommandAgainstTheStoreAndEchoesIt) {
    if (!DevelopmentBuild::IsOn) GTEST_SKIP() << "the console is part of development builds only";
    Log::SetConsoleEnabled(false);
    TempFolder data;
    // Five lines are neither blank nor a comment, yet the summary below counts four commands: wait
    // only lets time pass.
    ScriptRun r = RunScript(data, "# a comment\n\nuser.add_money 1000\nuser.add_gold 7\nwait 3\nitem.add Weapon_Grenade 4\nuser.info\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("> user.add_money 1000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("----UserInfo----"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Money = 1500"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Console script: 4 command(s) run, 0 refused"), std::string::npos) << r.out;
    // The totals include a new player's starting stock: 500 + 1000 money, 10 + 7 gold and 3 + 4
    // grenades.
    EXPECT_EQ(StoredInt(data, "currency_Money"), 1500);
    EXPECT_EQ(StoredInt(data, "currency_Gold"), 17);
    EXPECT_EQ(StoredInt(data, "Weapon_Grenade_count"), 7);

    // A refused line fails the run, and what it would have done is not done.
    ScriptRun bad = RunScript(data, "user.add_money many\n");
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("'many' is not a whole number for count"), std::string::npos) << bad.out;
    // The folder is the same as before, so 1500 is the first run's total, untouched by the refused
    // line.
    EXPECT_EQ(StoredInt(data, "currency_Money"), 1500);
    Log::SetConsoleEnabled(true);
}

TEST(ConsoleScript, AMissingScriptIsAClearErrorBeforeAnythingRuns) {
    GameOptions options = GameOptions::Parse({"--console-script", "/nonexistent/commands.txt"});
    testing::internal::CaptureStderr();
    // Code 2 marks a run that could not start, as opposed to 1 for a script with a refused line.
    EXPECT_EQ(RunGame(options), 2);
    std::string err = testing::internal::GetCapturedStderr();
    // This test also runs where the console is not built in; there the option itself is refused,
    // with a different message.
    EXPECT_NE(err.find(DevelopmentBuild::IsOn ? "cannot read the console script" : "not part of this build"), std::string::npos)
        << err;
}
