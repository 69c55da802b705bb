// The whole first mission played by the autoplay from an empty data folder, as a player would.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/store/Preferences.h"
#include "support/TempFolder.h"

namespace {
int Count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(MissionFlow, TheAutoplayWinsTheFirstMissionAndReachesTheMenuPayingEachRewardOnce) {
    Log::SetConsoleEnabled(false);
    TempFolder data;
    GameOptions options;
    options.headless = true;
    options.autoplay = true;
    options.frames = 60000;
    options.dataDir = data.Path().string();
    testing::internal::CaptureStdout();
    const int code = RunGame(options);
    const std::string out = testing::internal::GetCapturedStdout();
    Os::SetDataFolder({});
    ASSERT_EQ(code, 0);

    EXPECT_LT(out.find("popup is open"), out.find("Scene loaded: Level_1_1")) << out;
    EXPECT_LT(out.find("level won: Level_1_1"), out.find("Scene loaded: Level_1_2")) << out;
    EXPECT_LT(out.find("level won: Level_1_2"), out.find("Scene loaded: Level_1_3")) << out;
    EXPECT_LT(out.find("level won: Level_1_3"), out.find("Scene loaded: MainMenu")) << out;
    EXPECT_NE(out.find("3 level(s) won"), std::string::npos) << out;
    // The level data's rewards, each shown once.
    for (const char* line : {"reward paid: Money 100", "reward paid: Money 150", "reward paid: Money 200",
                             "reward paid: 金 2", "reward paid: 金 5"})
        EXPECT_EQ(Count(out, line), 1) << line << "\n" << out;

    // What the win screens listed is exactly what was paid: kills in money, headshots in gold.
    int money = 0, gold = 0;
    std::regex kill(R"(reward paid: \d+ 击杀 (\d+))"), headshot(R"(reward paid: \d+ 爆头 (\d+))");
    std::regex level(R"(reward paid: Money (\d+))"), levelGold(R"(reward paid: 金 (\d+))");
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_search(l, m, kill) || std::regex_search(l, m, level)) money += std::stoi(m[1]);
        if (std::regex_search(l, m, headshot) || std::regex_search(l, m, levelGold)) gold += std::stoi(m[1]);
    }

    PreferenceStore::Open(data.Path() / PreferenceStore::FileName);
    EXPECT_EQ(PreferenceStore::GetInt("LevelIndex", 0), 4);
    EXPECT_EQ(PreferenceStore::GetInt("Mission_1_counter", 0), 4);
    EXPECT_EQ(PreferenceStore::GetInt("Mission_1", -1), 1);  // after its last level the mission loops to its second
    for (const char* level : {"Level_1_1", "Level_1_2", "Level_1_3"})
        EXPECT_EQ(PreferenceStore::GetInt(std::string("Mission_1_") + level + "_complete", 0), 1) << level;
    EXPECT_EQ(PreferenceStore::GetInt("UserExpirience", 0), 100 + 150 + 200);
    EXPECT_EQ(PreferenceStore::GetInt("currency_Money", 0), 500 + money);  // 500 and 10: the starting purse
    EXPECT_EQ(PreferenceStore::GetInt("currency_Gold", 0), 10 + gold);
    EXPECT_GE(money, 100 + 150 + 200);
    PreferenceStore::Close();
}
