// The second mission played by the autoplay from its first level: the sniper's post through the scope,
// then the yard with the throw-back button, the weapons lying by the covers and the mounted gun, won in order.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/store/Preferences.h"
#include "support/TempFolder.h"

namespace {
int Count(const std::string& text, const std::string& what, size_t from = 0, size_t to = std::string::npos) {
    int n = 0;
    for (size_t at = text.find(what, from); at != std::string::npos && at < to; at = text.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(Mission2Flow, TheAutoplayWinsTheSniperPostAndTheYardInOrder) {
    Log::SetConsoleEnabled(false);
    TempFolder data;
    GameOptions options;
    options.headless = true;
    options.autoplay = true;
    options.frames = 40000;
    options.scene = "Level_2_1";
    options.dataDir = data.Path().string();
    testing::internal::CaptureStdout();
    const int code = RunGame(options);
    const std::string out = testing::internal::GetCapturedStdout();
    Os::SetDataFolder({});
    ASSERT_EQ(code, 0) << out;

    const size_t won1 = out.find("level won: Level_2_1");
    const size_t loaded2 = out.find("Scene loaded: Level_2_2");
    const size_t won2 = out.find("level won: Level_2_2");
    ASSERT_NE(won1, std::string::npos) << out;
    ASSERT_NE(won2, std::string::npos) << out;
    EXPECT_LT(won1, loaded2);
    EXPECT_LT(loaded2, won2);
    EXPECT_EQ(out.find("level lost"), std::string::npos) << out;

    // The sniper's post is fought through the scope: raised, and every soldier shot from it.
    EXPECT_GE(Count(out, "raising the sniper scope", 0, won1), 1) << out;
    EXPECT_GE(Count(out, "sniper shot at the soldier", 0, won1), 5) << out;
    EXPECT_EQ(Count(out, "enemy killed", 0, won1), 5) << out;
    // The yard: the loose rocket launcher taken, the mounted gun manned, an enemy grenade thrown back.
    EXPECT_NE(out.find("picking up the weapon by the cover", loaded2), std::string::npos) << out;
    EXPECT_NE(out.find("on the mounted gun at the cover", loaded2), std::string::npos) << out;
    EXPECT_NE(out.find("tapping throw back", loaded2), std::string::npos) << out;
    EXPECT_EQ(Count(out, "enemy killed", loaded2, won2), 5) << out;

    // The wins were counted for the second mission.
    PreferenceStore::Open(data.Path() / PreferenceStore::FileName);
    for (const char* level : {"Level_2_1", "Level_2_2"})
        EXPECT_EQ(PreferenceStore::GetInt(std::string("Mission_2_") + level + "_complete", 0), 1) << level;
    EXPECT_EQ(PreferenceStore::GetInt("Mission_1_Level_1_1_complete", 0), 0);
    PreferenceStore::Close();
}
