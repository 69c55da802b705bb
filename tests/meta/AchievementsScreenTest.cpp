// The achievements tab: its rows show progress and state, refresh on their key's changes and claim once;
// and the whole road from a head shot in a level to the claim in the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AchievementsFixture.h"
#include "actors/enemies/BotHeadshot.h"
#include "combat/damage/DamageData.h"
#include "content/scenes/FrameSingletons.h"
#include "content/templates/AchievementCells.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/ui/ProgressView.h"
#include "meta/achievements/AchievementProgressView.h"
#include "meta/achievements/AchievementsScreen.h"
#include "meta/achievements/AchievementsSystem.h"
#include "meta/rewards/RewardItemView.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Ui.h"

using namespace Achievements;

namespace {
class AchievementsScreenTest : public AchievementsFixture {
protected:
    void SetUp() override {
        AchievementsFixture::SetUp();
        Screen::SetSize(1280, 720);
        AddCurrencies();
        Add("Kills10", "Kills", 10, R"([{"Item":"Test/Rewards/Money","Count":100},{"Item":"Test/Rewards/Gold","Count":2}])");
        Add("Kills20", "Kills", 20, R"([{"Item":"Test/Rewards/Gold","Count":3}])");
        Add("Boss", "Boss", 0, R"([{"Item":"Test/Rewards/Money","Count":50}])");
        Resources::AddInMemory("Test/Achievements/List", R"({"$type":"AchievementsListSO","Items":[
            "Test/Achievements/Kills10","Test/Achievements/Kills20","Test/Achievements/Boss"]})");
        PlaceFrameSingletons();
        AchievementsSystem::Instance->AchievementsList = AssetRef<AchievementsListSO>("Test/Achievements/List");
    }
    // The tab's screen over a canvas, with the game's row template; its rows in order after a frame.
    std::vector<AchievementProgressView*> BuildScreen() {
        auto* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        RectTransform* root = RectTransform::Create("AchievementsRoot", canvas->transform());
        root->gameObject()->AddComponent<VerticalLayoutGroup>();
        screen = canvas->AddComponent<AchievementsScreen>();
        screen->AchievementProgressViewTemplate = TemplateRegistry::Find(AchievementCells::Row);
        screen->AchievementsRoot = root;
        Engine::RunFrames(2);
        return root->GetComponentsInChildren<AchievementProgressView>();
    }
    static std::string Value(AchievementProgressView* row) { return row->ValueView->text; }
    static std::string State(AchievementProgressView* row) {
        const bool claim = row->RewardButton->gameObject()->activeSelf();
        const bool off = row->RewardOffButton->gameObject()->activeSelf();
        const bool taken = row->RewardTaken->activeSelf();
        return std::string(claim ? "claim" : "") + (off ? "off" : "") + (taken ? "taken" : "");
    }
    static int Money() { return CurrencyManager::Instance->GetCount(CurrencyTypes::Money); }
    static int Gold() { return CurrencyManager::Instance->GetCount(CurrencyTypes::Gold); }
    AchievementsScreen* screen = nullptr;
};
}  // namespace

TEST_F(AchievementsScreenTest, RowsShowProgressAndStateInListOrder) {
    AchievementsSystem::SetStat("Kills", 14, false);
    auto rows = BuildScreen();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->InfoView->text, "Kills10");
    EXPECT_EQ(rows[2]->InfoView->text, "Boss");
    // A counting row past its target shows the target; the other is on its way.
    EXPECT_EQ(Value(rows[0]), "10/10");
    EXPECT_FLOAT_EQ(rows[0]->Progress->RightValue, 1.0f);
    EXPECT_EQ(State(rows[0]), "claim");
    EXPECT_EQ(rows[0]->DownBar->color, rows[0]->OpenedColor);
    EXPECT_EQ(Value(rows[1]), "14/20");
    EXPECT_FLOAT_EQ(rows[1]->Progress->RightValue, 0.7f);
    EXPECT_EQ(State(rows[1]), "off");
    EXPECT_EQ(rows[1]->DownBar->color, rows[1]->NormalColor);
    // A closed plain achievement.
    EXPECT_EQ(Value(rows[2]), "0/1");
    EXPECT_FLOAT_EQ(rows[2]->Progress->RightValue, 0.0f);
    // Its reward cells, one per line, in order.
    auto cells = rows[0]->RewardsRoot->GetComponentsInChildren<RewardItemView>();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->NameView->text, "Money");
    EXPECT_EQ(cells[1]->CountView->text, "2");
    // Filled again, it shows each achievement once.
    screen->FillAchievementsList();
    Engine::RunFrames(1);
    EXPECT_EQ(screen->AchievementsRoot->GetComponentsInChildren<AchievementProgressView>().size(), 3u);
}

TEST_F(AchievementsScreenTest, ClaimingTwicePaysOnceAndTheRowShowsItTaken) {
    AchievementsSystem::SetStat("Kills", 10, false);
    auto rows = BuildScreen();
    const int money = Money(), gold = Gold();
    rows[0]->RewardButton->onClick.Invoke();
    EXPECT_EQ(Money(), money + 100);
    EXPECT_EQ(Gold(), gold + 2);
    EXPECT_EQ(State(rows[0]), "taken");
    rows[0]->GetReawrds();  // a second press finds nothing to claim
    EXPECT_EQ(Money(), money + 100);
    // A closed row claims nothing.
    rows[2]->GetReawrds();
    EXPECT_EQ(Money(), money + 100);
    EXPECT_FALSE(PreferenceStore::HasKey("AchievementsReward_Boss"));
}

TEST_F(AchievementsScreenTest, RowsRefreshOnlyForTheirKeyAndRowsSharingAKeyRefreshTogether) {
    auto rows = BuildScreen();
    for (auto* row : rows) row->ValueView->SetText("stale");
    AchievementsSystem::OpenAchievement("Boss", true);
    EXPECT_EQ(Value(rows[0]), "stale");
    EXPECT_EQ(Value(rows[1]), "stale");
    EXPECT_EQ(Value(rows[2]), "1/1");
    EXPECT_EQ(State(rows[2]), "claim");
    // An update of the second achievement of "Kills" alone reaches the first one's row too.
    rows[2]->ValueView->SetText("stale");
    AchievementsSystem::SetStat("Kills", 12, false);  // only Kills20 is still closed, so only it is raised
    EXPECT_EQ(Value(rows[0]), "10/10");
    EXPECT_EQ(Value(rows[1]), "12/20");
    EXPECT_EQ(Value(rows[2]), "stale");
}

// A head shot in a real level grows "Headshots" before the menu has ever loaded; the achievement opens,
// lights the badge, and the menu's tab claims it.
TEST(AchievementsRoad, AHeadshotInALevelIsClaimedInTheMenu) {
    Log::SetConsoleEnabled(false);
    PreferenceStore::OpenInMemory();
    Engine::Init({});
    Screen::SetSize(1280, 720);
    SceneManager::LoadScene("Level_1_1");
    Engine::RunFrames(5);
    ASSERT_TRUE(AchievementsSystem::Initialized());
    AchievementsSystem::SetStat("Headshots", 9, false);
    std::vector<BotHeadshot*> heads;
    for (SceneObject* o : AllSceneObjects())
        if (auto* h = o->GetComponent<BotHeadshot>()) heads.push_back(h);
    ASSERT_FALSE(heads.empty());
    heads[0]->Probability = 100;
    DamageData hit;
    hit.Type = DamageTypes::RifleLight;
    hit.Value = 10;
    heads[0]->OnDamage(hit);
    EXPECT_EQ(AchievementsSystem::GetStat("Headshots"), 10);
    EXPECT_EQ(PreferenceStore::GetInt("PPNotification_AchievementNew"), 1);

    SceneManager::LoadScene("MainMenu");
    Engine::RunFrames(30);
    auto find = [](const std::string& name) -> SceneObject* {
        for (SceneObject* o : AllSceneObjects())
            if (o->name == name) return o;
        return nullptr;
    };
    SceneObject* badge = find("Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->activeSelf());
    find("AchievementsTabButton")->GetComponent<Button>()->onClick.Invoke();
    Engine::RunFrames(30);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(PreferenceStore::GetInt("PPNotification_AchievementNew"), 0);
    AchievementProgressView* row = nullptr;
    for (auto* r : find("AchievementsRoot")->GetComponentsInChildren<AchievementProgressView>())
        if (r->Achievement() && r->Achievement()->name == "Headshots_10") row = r;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ValueView->text, "10/10");
    ASSERT_TRUE(row->RewardButton->gameObject()->activeInHierarchy());
    const int gold = CurrencyManager::Instance->GetCount(CurrencyTypes::Gold);
    row->RewardButton->onClick.Invoke();
    EXPECT_EQ(CurrencyManager::Instance->GetCount(CurrencyTypes::Gold), gold + 5);
    EXPECT_EQ(PreferenceStore::GetInt("AchievementsReward_Headshots_10"), 1);
    EXPECT_TRUE(row->RewardTaken->activeInHierarchy());
    Engine::Shutdown();
    Resources::UnloadAll();
}
