// The whole first mission played by the autoplay from an empty data folder, as a player would, then the
// menu: a gun bought, upgraded and equipped, an achievement claimed, the second mission opened and started;
// and a restart on the same folder.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/Game.h"
#include "support/DaytimeServer.h"
#include "frame/NetworkTime.h"
#include "frame/SceneSaveManager.h"
#include "meta/base/MetaBaseModule.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Ui.h"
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

namespace {
std::string TextAt(const std::string& root, const std::string& path) {
    for (SceneObject* o : AllSceneObjects()) {
        if (o->name != root) continue;
        Transform* t = o->transform()->Find(path);
        if (!t) t = o->transform()->FindDeep(path);
        if (auto* text = t ? t->gameObject()->GetComponent<Text>() : nullptr) return text->text;
    }
    return {};
}
int Paid(const std::string& out, const std::regex& line) {
    std::smatch m;
    return std::regex_search(out, m, line) ? std::stoi(m[1]) : -1;
}
}  // namespace


TEST(MissionFlow, TheAutoplayWinsTheFirstMissionBuysInTheMenuAndARestartShowsTheSameState) {
    Log::SetConsoleEnabled(false);
    TempFolder data;
    GameOptions options;
    options.headless = true;
    options.autoplay = true;
    options.frames = 60000;
    options.autoplayUntil = "menu";
    options.dataDir = data.Path().string();
    // Network time from loopback: the research room has something to pay when the autoplay collects it.
    MovingDaytimeServer timeServer;
    NetworkTimeSettings time;
    time.Server = "127.0.0.1";
    time.Port = timeServer.Port();
    time.ObsolescenceSeconds = 0;
    NetworkTime::Configure(time);
    testing::internal::CaptureStdout();
    const int code = RunGame(options);
    NetworkTime::Configure({});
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
    std::regex levelUp(R"(level up to \d+, reward 金 (\d+))");
    int levelUps = 0;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_search(l, m, kill) || std::regex_search(l, m, level)) money += std::stoi(m[1]);
        if (std::regex_search(l, m, headshot) || std::regex_search(l, m, levelGold)) gold += std::stoi(m[1]);
        if (std::regex_search(l, m, levelUp)) gold += std::stoi(m[1]), ++levelUps;
    }
    // Every level-up pays its reward, shown on the popup; the first mission brings at least one.
    EXPECT_GE(levelUps, 1) << out;
    EXPECT_EQ(Count(out, "Reward line without an item"), 0) << out;

    // In the menu: what the store charged, in the order a player taps.
    const int gunPrice = Paid(out, std::regex(R"(buying MP5 for (\d+) Money)"));
    const int upgradePrice = Paid(out, std::regex(R"(upgrading 伤害 for (\d+) Money)"));
    EXPECT_EQ(gunPrice, 600) << out;
    EXPECT_EQ(upgradePrice, 200) << out;
    for (const char* step : {"reached the menu", "tapping the store tab", "buying MP5", "upgrading 伤害", "MP5 is equipped",
                             "equipment: main slot MP5", "map: Location_1", "level info: ", "starting the mission",
                             "tapping the mission Mission_2 (0/3 levels done)", "Scene loaded: Level_2_1"})
        EXPECT_NE(out.find(step), std::string::npos) << step << "\n" << out;
    EXPECT_LT(out.find("starting the mission"), out.rfind("Scene loaded: Level_2_1")) << out;

    PreferenceStore::Open(data.Path() / PreferenceStore::FileName);
    EXPECT_EQ(PreferenceStore::GetInt("LevelIndex", 0), 4);
    EXPECT_EQ(PreferenceStore::GetInt("Mission_1_counter", 0), 4);
    EXPECT_EQ(PreferenceStore::GetInt("Mission_1", -1), 1);  // after its last level the mission loops to its second
    for (const char* level : {"Level_1_1", "Level_1_2", "Level_1_3"})
        EXPECT_EQ(PreferenceStore::GetInt(std::string("Mission_1_") + level + "_complete", 0), 1) << level;
    EXPECT_EQ(PreferenceStore::GetInt("UserExpirience", 0), 100 + 150 + 200);
    // The first mission opened the second, on the same location: the location is not complete yet.
    EXPECT_EQ(PreferenceStore::GetInt("Mission_2_active", 0), 1);
    EXPECT_EQ(PreferenceStore::GetInt("Mission_2", 0), 0);
    EXPECT_EQ(Count(out, "location complete"), 0) << out;
    EXPECT_EQ(PreferenceStore::GetInt("Location_IsComplete_Location_1", 0), 0);
    // The base: the research room built for its price, then collected.
    const int roomPrice = Paid(out, std::regex(R"(building the research room: 研究室 (\d+) Money)"));
    EXPECT_EQ(roomPrice, 300) << out;
    for (const char* step : {"base: open", "research room built", "collecting the research room"})
        EXPECT_NE(out.find(step), std::string::npos) << step << "\n" << out;
    EXPECT_LT(out.find("research room built"), out.find("map: Location_1")) << out;
    const int blueprints = Paid(out, std::regex(R"(collecting the research room: (\d+)/20 blueprints)"));
    EXPECT_GE(blueprints, 2) << out;
    EXPECT_EQ(PreferenceStore::GetInt("currency_Blueprint", 0), blueprints);
    // The achievements: the purchase opened its own; the autoplay claimed it, and the store holds the claim
    // with what it paid.
    EXPECT_EQ(PreferenceStore::GetInt("AchievementsStat_BuyItems", 0), 1);
    EXPECT_EQ(PreferenceStore::GetInt("Achievements_COMPLETE_Location_1", 0), 0);
    EXPECT_EQ(Count(out, "claiming the achievement 在商店购买 1 件物品"), 1) << out;
    EXPECT_NE(out.find("achievement 在商店购买 1 件物品 is claimed"), std::string::npos) << out;
    EXPECT_EQ(PreferenceStore::GetInt("AchievementsReward_BuyItems_1", 0), 1);
    EXPECT_FALSE(PreferenceStore::HasKey("AchievementsReward_COMPLETE_Location_1"));
    const int achievementMoney = Paid(out, std::regex(R"(achievement reward: Money (\d+))"));
    EXPECT_EQ(achievementMoney, 300) << out;
    const int moneyLeft = 500 + money + achievementMoney - gunPrice - upgradePrice - roomPrice;  // 500 and 10: the starting purse
    EXPECT_EQ(PreferenceStore::GetInt("currency_Money", 0), moneyLeft);
    EXPECT_EQ(PreferenceStore::GetInt("currency_Gold", 0), 10 + gold);
    EXPECT_GE(money, 100 + 150 + 200);
    EXPECT_EQ(PreferenceStore::GetInt("Purchase_Weapon_MP5", 0), 1);
    EXPECT_EQ(PreferenceStore::GetInt("Weapon_MP5_upgrade_伤害", 0), 1);
    EXPECT_EQ(PreferenceStore::GetInt("Weapon_MP5_upgrade_射速", -1), 0);
    const std::string equipment = PreferenceStore::GetString("PlayerEquipmentData");
    EXPECT_NE(equipment.find("\"MainSlot\": \"Weapon_MP5\""), std::string::npos) << equipment;
    const std::string saved = PreferenceStore::GetString("GameData");
    EXPECT_NE(saved.find("\"LevelName\": \"MainMenu\""), std::string::npos) << saved;
    EXPECT_EQ(PreferenceStore::GetInt("NeedSelectDefaultMission", 0), 1);
    PreferenceStore::Close();

    // A restart on the same folder: the first scene leads to the menu, which shows what was bought.
    ASSERT_TRUE(PreferenceStore::Open(data.Path() / PreferenceStore::FileName));
    Engine::Init({});
    Screen::SetSize(1280, 720);
    SceneManager::LoadScene("Init");
    ASSERT_TRUE(Engine::RunUntil([] { return SceneManager::GetActiveScene() && SceneManager::GetActiveScene()->name == "MainMenu"; }, 1200));
    Engine::RunFrames(60);
    EXPECT_EQ(TextAt("TopBar", "Money/Value"), std::to_string(moneyLeft));
    for (SceneObject* o : AllSceneObjects())
        if (o->name == "EquipmentTabButton") o->GetComponent<Button>()->onClick.Invoke();
    Engine::RunFrames(30);
    EXPECT_EQ(TextAt("MainSlot", "Filled/Name"), "MP5");
    EXPECT_EQ(TextAt("MainSlot", "Filled/Power"), "战力 1110");
    // The research room is still built.
    int modules = 0;
    for (SceneObject* o : AllSceneObjects()) {
        if (o->name != "ResearchModule") continue;
        ++modules;
        EXPECT_TRUE(o->GetComponent<MetaBaseModule>()->IsUnlocked());
    }
    EXPECT_EQ(modules, 1);
    // The scene save record of the menu was applied on this visit.
    ASSERT_TRUE(SceneSaveManager::Instance);
    EXPECT_FALSE(SceneSaveManager::Instance->LevelIsFirstLoaded());
    Engine::Shutdown();
    PreferenceStore::Close();
}
