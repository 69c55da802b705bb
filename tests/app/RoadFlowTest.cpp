// The whole road played by the autoplay from an empty data folder: the first mission, the menu, the second
// mission, the base, the second location's mission, back to the menu with the game complete. What it
// narrates is held against what the store keeps; a road broken off after each mission and restarted goes on
// where it stopped; the same seed tells the same story.
#include <map>
#include <regex>
#include <sstream>

#include "support/DaytimeServer.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace {
const char* const kLevels[][4] = {
    {"Level_1_1", "Level_1_2", "Level_1_3", nullptr},
    {"Level_2_1", "Level_2_2", "Level_2_3", nullptr},
    {"Level_3_1", "Level_3_2", "Level_3_3", "Level_3_4"},
};

// What the narration says was paid and spent, in the currencies of the top bar.
struct Ledger {
    long money = 500, gold = 10;  // the starting purse
    int blueprints = 0;
    std::map<std::string, int> upgrades;  // parameter -> upgrades bought
    int purchases = 0;
    long experience = 0;  // what the win screens' bars gave
    int wins = 0;
};

Ledger Read(const std::string& out) {
    Ledger l;
    // Win screens: level money, kills (money), headshots (gold), an opened case (money).
    const std::regex win(R"(reward paid: (.+) (\d+)$)"), levelUp(R"(level up to \d+, reward 金 (\d+))");
    const std::regex location(R"(location reward: (\S+) (\d+)$)"), achievement(R"(achievement reward: (\S+) (\d+)$)");
    const std::regex buy(R"(buying .+ for (\d+) Money)"), upgrade(R"(upgrading (\S+) for (\d+) Money)");
    const std::regex room(R"(building the research room: \S+ (\d+) Money)"), offer(R"(taking the offer .+ for (\d+) Gold)");
    const std::regex blueprint(R"(Blueprint \d+ -> (\d+))"), experience(R"(win screen: experience \+(\d+)$)");
    // The menu's guided steps buy the first gun and its first upgrade themselves.
    const std::regex guided(R"(tutorial \S+ changed the purse: Money (-?\d+), Gold (-?\d+))");
    const std::regex guidedUpgrade(R"(tapping ParamPointer over Param_(\S+))"), guidedBuy(R"(tutorial Menu_BuyWeapon: tapping \S+ over BuyButton)");
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, win)) {
            const std::string what = m[1];
            (what == "金" || what.find("爆头") != std::string::npos ? l.gold : l.money) += std::stol(m[2]);
        } else if (std::regex_search(line, m, levelUp)) {
            l.gold += std::stol(m[1]);
        } else if (std::regex_search(line, m, location) || std::regex_search(line, m, achievement)) {
            if (m[1] == "Money") l.money += std::stol(m[2]);
            if (m[1] == "金") l.gold += std::stol(m[2]);
        } else if (std::regex_search(line, m, buy)) {
            l.money -= std::stol(m[1]);
            ++l.purchases;
        } else if (std::regex_search(line, m, upgrade)) {
            l.money -= std::stol(m[2]);
            ++l.upgrades[m[1]];
        } else if (std::regex_search(line, m, room)) {
            l.money -= std::stol(m[1]);
        } else if (std::regex_search(line, m, offer)) {
            l.gold -= std::stol(m[1]);
            ++l.purchases;
        } else if (std::regex_search(line, m, guided)) {
            l.money += std::stol(m[1]);
            l.gold += std::stol(m[2]);
        } else if (std::regex_search(line, m, guidedUpgrade)) {
            ++l.upgrades[m[1]];
        } else if (std::regex_search(line, m, guidedBuy)) {
            ++l.purchases;
        } else if (std::regex_search(line, m, blueprint)) {
            l.blueprints = std::stoi(m[1]);
        } else if (std::regex_search(line, m, experience)) {
            l.experience += std::stol(m[1]);
            ++l.wins;
        }
    }
    return l;
}

// The store of a completed game, against what the road said on the way.
void ExpectCompleteGame(const TempFolder& data, const Ledger& said) {
    StoredProgress stored(data.Path());
    EXPECT_EQ(stored.Int("LevelIndex"), 11);  // 1, and one for each of the ten wins
    for (int m = 0; m < 3; ++m) {
        const std::string key = "Mission_" + std::to_string(m + 1);
        int levels = 0;
        for (const char* level : kLevels[m]) {
            if (!level) continue;
            ++levels;
            EXPECT_EQ(stored.Int(key + "_" + level + "_complete"), 1) << level;
        }
        EXPECT_EQ(stored.Int(key + "_counter"), levels + 1) << key;  // every level won once
        EXPECT_EQ(stored.Int(key, -1), 1) << key;                     // past the last level: the loop start
    }
    EXPECT_EQ(stored.Int("Mission_2_active"), 1);
    for (const char* location : {"Location_1", "Location_2"}) {
        EXPECT_EQ(stored.Int(std::string("Location_IsComplete_") + location), 1) << location;
        EXPECT_EQ(stored.Int(std::string("AchievementsReward_COMPLETE_") + location), 1) << location;
    }
    EXPECT_EQ(stored.Int("AchievementsReward_BuyItems_1"), 1);
    EXPECT_EQ(stored.Int("currency_Money", -1), said.money);
    EXPECT_EQ(stored.Int("currency_Gold", -1), said.gold);
    EXPECT_EQ(stored.Int("currency_Blueprint", -1), said.blueprints);
    // Each win screen showed what it gave: the whole experience stored.
    EXPECT_EQ(said.wins, 10);
    EXPECT_EQ(stored.Int("UserExpirience", -1), said.experience);
    EXPECT_EQ(stored.Int("Purchase_Weapon_MP5"), 1);
    EXPECT_NE(stored.String("PlayerEquipmentData").find("\"MainSlot\": \"Weapon_MP5\""), std::string::npos)
        << stored.String("PlayerEquipmentData");
    for (const char* param : {"伤害", "准度", "射速", "量"}) {
        const auto it = said.upgrades.find(param);
        EXPECT_EQ(stored.Int(std::string("Weapon_MP5_upgrade_") + param, -1), it == said.upgrades.end() ? 0 : it->second)
            << param;
    }
    // The base: open, and its research room kept built in the menu's save record.
    EXPECT_EQ(stored.Int("MetaBaseUnlocked"), 1);
    // The weapon deal taken from the offer, paid in gold, owned once and unlocked with it: the store shows
    // it bought, and no blueprints went to unlock it afterwards.
    EXPECT_EQ(stored.Int("SpecialOffer_TimeOffer_Famas_Taken"), 1);
    EXPECT_EQ(stored.Int("Purchase_Famas"), 1);
    EXPECT_EQ(stored.Int("Famas_unlocked"), 1);
}

// Every win screen's lines, each level's once: no reward is paid twice.
void ExpectEachLevelPaidOnce(const GameRun& run) {
    for (const auto& mission : kLevels)
        for (const char* level : mission) {
            if (!level) continue;
            EXPECT_EQ(run.Count(std::string("level won: ") + level), 1) << level;
        }
    EXPECT_EQ(run.Count("level lost"), 0);
    EXPECT_EQ(run.Count("location complete: Location_1, next: Location_2"), 1);
    EXPECT_EQ(run.Count("location reward: Money 1000"), 1);
    EXPECT_EQ(run.Count("location reward: Money 2000"), 1);
    EXPECT_EQ(run.Count("Reward line without an item"), 0);
}
}  // namespace

// Offline, as in CI: no time server answers, so the deal goes without its countdown and the research room
// fills by the game's running time.
TEST(RoadFlow, TheAutoplayCompletesTheGameFromAnEmptyFolder) {
    TempFolder data;
    const GameRun run = RunAutoplay(data.Path());
    ASSERT_EQ(run.code, 0) << run.err << run.out;
    const std::string& out = run.out;

    // The road in its order: each mission's levels, the menu between them, the second location last.
    size_t at = 0;
    for (const char* step : {"popup is open", "level won: Level_1_3", "reached the menu", "tutorial Menu_BuyWeapon: tapping MissionPointer over Point_Mission_2",
                             "tutorial step completed: Menu_BuyWeapon", "level won: Level_2_1", "taking the offer", "level won: Level_2_3",
                             "location complete: Location_1, next: Location_2", "tapping the mission Mission_3",
                             "level won: Level_3_1", "level won: Level_3_4", "location complete: Location_2",
                             "map: Location_1 100% Location_2 100%", "game complete"}) {
        const size_t found = out.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << "\n" << out;
        at = found;
    }
    EXPECT_NE(out.find("10 level(s) won, 0 lost"), std::string::npos) << out;
    // Every mission was started with the power its level info recommended.
    EXPECT_EQ(run.Count("not enough Money"), 0) << out;
    const std::regex info(R"(level info: .+, recommended power (\d+), your power (\d+))");
    int starts = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), info), end; it != end; ++it, ++starts)
        EXPECT_GE(std::stoi((*it)[2]), std::stoi((*it)[1])) << it->str();
    EXPECT_EQ(starts, 7);  // every level after the first mission; the guided step starts Level_2_1
    EXPECT_EQ(run.Count("win screen: experience +0"), 0) << out;
    ExpectEachLevelPaidOnce(run);
    const Ledger said = Read(out);
    ExpectCompleteGame(data, said);
    // Without network time the deal was still met and taken, and the room paid past its lesson's ten.
    EXPECT_NE(out.find("taking the offer WeaponDealOffer"), std::string::npos) << out;
    // The taken deal confirms and closes by itself: no tap on its close button meanwhile.
    EXPECT_EQ(run.Count("closing the offer WeaponDealOffer"), 0) << out;
    EXPECT_NE(out.find("blueprints (no network time)"), std::string::npos) << out;
    EXPECT_GT(said.blueprints, 10) << out;
}

// The road broken off after the first and after the second mission: each restart from the stored state
// goes to the menu and on to the next level of the road, never back over a won one.
TEST(RoadFlow, ARestartAfterEachMissionGoesOnWhereItStopped) {
    MovingDaytimeServer timeServer;
    MovingDaytimeServer::Use time(timeServer);
    TempFolder data;
    std::string told;
    struct Stage {
        const char* until;
        const char* firstLevel;  // the first level the stage plays
        const char* lastWon;
    };
    for (const Stage& stage : {Stage{"Mission_1", "Level_1_1", "Level_1_3"}, Stage{"Mission_2", "Level_2_1", "Level_2_3"},
                               Stage{"road", "Level_3_1", "Level_3_4"}}) {
        SCOPED_TRACE(stage.until);
        GameOptions options;
        options.autoplayUntil = stage.until;
        const GameRun run = RunAutoplay(data.Path(), options);
        ASSERT_EQ(run.code, 0) << run.err << run.out;
        EXPECT_LT(run.out.find(std::string("Scene loaded: ") + stage.firstLevel), run.out.find("level won"));
        EXPECT_NE(run.out.find(std::string("level won: ") + stage.lastWon), std::string::npos) << run.out;
        told += run.out;
    }
    GameRun whole;
    whole.out = told;
    ExpectEachLevelPaidOnce(whole);
    // A restart buys nothing again: the gun is owned, the store says so.
    EXPECT_EQ(whole.Count("tutorial Menu_BuyWeapon: tapping TutorialPointer over BuyButton"), 1);
    EXPECT_EQ(whole.Count("buying MP5"), 0);  // the guided step bought it
    EXPECT_EQ(whole.Count("tutorial step completed: Base_Research"), 1);
    EXPECT_EQ(whole.Count("building the research room"), 0);  // the lesson opened it
    ExpectCompleteGame(data, Read(told));
}

// The simulation is deterministic: the same seed from an empty folder tells the same first mission and the
// same guided first visit to the menu, word for word.
TEST(RoadFlow, TheSameSeedTellsTheSameStory) {
    std::string told[2];
    for (std::string& story : told) {
        TempFolder data;
        GameOptions options;
        options.seed = 7;
        options.autoplayUntil = "Mission_1";
        // The story takes about 31,000 frames; a run stuck anywhere on it stops here and says where, long
        // before the test's own timeout would cut it off without a word.
        options.frames = 60000;
        const GameRun run = RunAutoplay(data.Path(), options);
        ASSERT_EQ(run.code, 0) << run.err << run.out;
        story = run.out;
        ASSERT_NE(story.find("level won: Level_1_3"), std::string::npos) << story;
        ASSERT_NE(story.find("tutorial step completed: Menu_BuyWeapon"), std::string::npos) << story;
    }
    EXPECT_EQ(told[0], told[1]);
}
