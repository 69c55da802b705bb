// The whole first mission played by the autoplay from an empty data folder, as a player would, then the
// menu's guided steps (body armour, a gun bought and equipped, the next mission started); a second start on
// the same folder (the first upgrade guided, an achievement claimed, the base's lesson, the next mission);
// and a restart that shows the same state with no step shown again.
#include <regex>
#include <sstream>

#include "support/DaytimeServer.h"
#include "support/GameRun.h"
#include "frame/SceneSaveManager.h"
#include "levels/tutorials/TutorialsHandler.h"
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
    TempFolder data;
    GameOptions options;
    options.frames = 60000;
    options.autoplayUntil = "menu";
    // Network time from loopback while the game runs: the research room has something to pay when the
    // autoplay collects it.
    MovingDaytimeServer timeServer;
    const auto play = [&] {
        MovingDaytimeServer::Use time(timeServer);
        return RunAutoplay(data.Path(), options);
    };
    const GameRun first = play();
    const std::string& out = first.out;
    ASSERT_EQ(first.code, 0);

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

    // In the menu, the guided steps lead a new player: body armour, then the first gun bought and worn
    // and the next mission started, each pointer tapped where it shows.
    std::vector<std::string> road = {"reached the menu", "tutorial step shown: Menu_BuyEquip", "tutorial step completed: Menu_BuyEquip",
                                     "tutorial step shown: Menu_BuyWeapon", "tutorial Menu_BuyWeapon: tapping TutorialPointer over BuyButton",
                                     "tutorial Menu_BuyWeapon: tapping TutorialPointer over EquipButton",
                                     "tutorial Menu_BuyWeapon: tapping MissionPointer over Point_Mission_2",
                                     "tutorial Menu_BuyWeapon: tapping TutorialPointer over PlayButton",
                                     "tutorial step completed: Menu_BuyWeapon", "Scene loaded: Level_2_1"};
    size_t at = out.find("level won: Level_1_3");
    for (const std::string& step : road) {
        const size_t next = out.find(step, at);
        EXPECT_NE(next, std::string::npos) << step << "\n" << out;
        if (next != std::string::npos) at = next;
    }
    EXPECT_EQ(Count(out, "tutorial step failed"), 0) << out;
    EXPECT_EQ(Count(out, "buying MP5"), 0) << out;  // the guided step bought it

    PreferenceStore::Open(data.Path() / PreferenceStore::FileName);
    EXPECT_EQ(PreferenceStore::GetInt("LevelIndex", 0), 4);
    EXPECT_EQ(PreferenceStore::GetInt("Mission_1_counter", 0), 4);
    EXPECT_EQ(PreferenceStore::GetInt("Mission_1", -1), 1);  // after its last level the mission loops to its second
    for (const char* level : {"Level_1_1", "Level_1_2", "Level_1_3"})
        EXPECT_EQ(PreferenceStore::GetInt(std::string("Mission_1_") + level + "_complete", 0), 1) << level;
    EXPECT_EQ(PreferenceStore::GetInt("UserExpirience", 0), 100 + 150 + 200);
    // The first mission opened the second, on the same location: the location is not complete yet.
    EXPECT_EQ(PreferenceStore::GetInt("Mission_2_active", 0), 1);
    EXPECT_EQ(Count(out, "location complete"), 0) << out;
    EXPECT_EQ(PreferenceStore::GetInt("Location_IsComplete_Location_1", 0), 0);
    const int locationMoney = 0, locationGold = 0;
    const int gunPrice = 600;  // the purse held more: nothing was added to it
    EXPECT_EQ(PreferenceStore::GetInt("currency_Money", 0), 500 + money + locationMoney - gunPrice);
    EXPECT_EQ(PreferenceStore::GetInt("Purchase_Weapon_MP5", 0), 1);
    EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Menu_BuyEquip", 0), 1);
    EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Menu_BuyWeapon", 0), 1);
    EXPECT_FALSE(PreferenceStore::HasKey("Tutorial_Menu_UpgradeWeapon"));
    std::string equipment = PreferenceStore::GetString("PlayerEquipmentData");
    EXPECT_NE(equipment.find("\"MainSlot\": \"Weapon_MP5\""), std::string::npos) << equipment;
    EXPECT_EQ(PreferenceStore::GetInt("AchievementsStat_BuyItems", 0), 1);
    PreferenceStore::Close();

    // The next start on the same folder comes back to the menu: the steps done do not show again; the
    // first upgrade is guided, then the player claims, visits the base (guided the first time) and plays.
    const GameRun second = play();
    const std::string& out2 = second.out;
    ASSERT_EQ(second.code, 0) << out2;
    for (const char* done : {"tutorial step shown: Menu_BuyEquip", "tutorial step shown: Menu_BuyWeapon"})
        EXPECT_EQ(Count(out2, done), 0) << done << "\n" << out2;
    EXPECT_EQ(Count(out2, "tutorial step failed"), 0) << out2;
    at = out2.find("reached the menu");
    for (const std::string& step : std::vector<std::string>{
             "tutorial step shown: Menu_UpgradeWeapon", "tutorial Menu_UpgradeWeapon: tapping UpgradeStartPointer over EquipmentTabButton",
             "tutorial Menu_UpgradeWeapon: tapping UpgradePointer over UpgradeButton", "tutorial Menu_UpgradeWeapon: tapping ParamPointer",
             "tutorial Menu_UpgradeWeapon: tapping UpgradeBuyPointer over BuyButtonMoney", "tutorial step completed: Menu_UpgradeWeapon",
             "store: nothing new to buy", "equipment: main slot MP5", "claiming the achievement 在商店购买 1 件物品",
             "tutorial step shown: Base_UnlockObject", "tutorial step completed: Base_UnlockObject", "tutorial step shown: Base_Research",
             "tutorial Base_Research: tapping ClaimButton where the hint points", "tutorial Base_Research: tapping SlidesOkButton",
             "tutorial step completed: Base_Research", "base: the research room stands", "collecting the research room",
             "map: Location_1", "starting the mission", "Scene loaded: Level_2_1"}) {
        const size_t next = out2.find(step, at);
        EXPECT_NE(next, std::string::npos) << step << "\n" << out2;
        if (next != std::string::npos) at = next;
    }
    EXPECT_EQ(Count(out2, "building the research room"), 0) << out2;  // the lesson opened it

    PreferenceStore::Open(data.Path() / PreferenceStore::FileName);
    EXPECT_EQ(PreferenceStore::GetInt("Weapon_MP5_upgrade_伤害", 0), 1);
    EXPECT_EQ(PreferenceStore::GetInt("Weapon_MP5_upgrade_射速", -1), 0);
    for (const char* step : {"Tutorial_Menu_UpgradeWeapon", "Tutorial_Base_UnlockObject", "Tutorial_Base_Research"})
        EXPECT_EQ(PreferenceStore::GetInt(step, 0), 1) << step;
    const int upgradePrice = 200;
    // The achievements: the purchase opened its own; the autoplay claimed it, and the store holds the claim
    // with what it paid.
    EXPECT_EQ(PreferenceStore::GetInt("Achievements_COMPLETE_Location_1", 0), 0);
    EXPECT_EQ(Count(out2, "claiming the achievement 在商店购买 1 件物品"), 1) << out2;
    EXPECT_NE(out2.find("achievement 在商店购买 1 件物品 is claimed"), std::string::npos) << out2;
    EXPECT_EQ(PreferenceStore::GetInt("AchievementsReward_BuyItems_1", 0), 1);
    EXPECT_FALSE(PreferenceStore::HasKey("AchievementsReward_COMPLETE_Location_1"));
    const int achievementMoney = Paid(out2, std::regex(R"(achievement reward: Money (\d+))"));
    EXPECT_EQ(achievementMoney, 300) << out2;
    // The research room: the lesson's 10 blueprints, collected, then what network time brought.
    const int blueprints = Paid(out2, std::regex(R"(collecting the research room: (\d+)/20 blueprints)"));
    EXPECT_GE(blueprints, 0) << out2;
    // With 30 blueprints the first unlock is guided, and paid with them.
    if (10 + blueprints >= 30) {
        EXPECT_LT(out2.find("collecting the research room"), out2.find("tutorial step shown: Menu_UnlockWeapon")) << out2;
        EXPECT_NE(out2.find("tutorial Menu_UnlockWeapon: tapping TutorialPointer over UnlockButton"), std::string::npos) << out2;
        EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Menu_UnlockWeapon", 0), 1);
        EXPECT_EQ(PreferenceStore::GetInt("Famas_unlocked", 0), 1);
        EXPECT_EQ(PreferenceStore::GetInt("currency_Blueprint", 0), 10 + blueprints - 30);
    } else {
        EXPECT_EQ(Count(out2, "tutorial step shown: Menu_UnlockWeapon"), 0) << out2;
        EXPECT_EQ(PreferenceStore::GetInt("currency_Blueprint", 0), 10 + blueprints);
    }
    const int moneyLeft = 500 + money + locationMoney + achievementMoney - gunPrice - upgradePrice;  // 500 and 10: the starting purse
    EXPECT_EQ(PreferenceStore::GetInt("currency_Money", 0), moneyLeft);
    EXPECT_EQ(PreferenceStore::GetInt("currency_Gold", 0), 10 + gold + locationGold);
    EXPECT_GE(money, 100 + 150 + 200);
    equipment = PreferenceStore::GetString("PlayerEquipmentData");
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
    // No guided step shows again.
    EXPECT_FALSE(TutorialsHandler::IsActive());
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
