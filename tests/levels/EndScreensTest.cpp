/*
 * Plays the end of a level through the win, fail and level-up screens and checks what they show
 * and what the player is paid. A test queues reward lines on the LevelManager, calls LevelEnd, and
 * then opens a view either through GameCanvas, which adds the delay, or directly with Show. The
 * screen's routine runs over many frames, so tests wait for RoutineDone before reading the
 * finished screen. Money and experience live in the shared UserData, so balances are compared with
 * a value taken beforehand.
 */
#include <string>
#include <vector>

#include "content/scenes/FrameSingletons.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/player/UserData.h"
#include "frame/player/UserStatsData.h"
#include "frame/GameConfig.h"
#include "frame/UiToolkitFixture.h"
#include "levels/FailScreen.h"
#include "levels/GameCanvas.h"
#include "levels/LevelInfoSO.h"
#include "levels/LevelManager.h"
#include "levels/LevelUpScreen.h"
#include "levels/OwedRewards.h"
#include "levels/WinScreen.h"
#include "meta/menu/UserDataTopBarView.h"
#include "meta/rewards/RewardItemView.h"
#include "platform/core/Scene.h"

using namespace Vorn::UISystem;

namespace {
// Builds the smallest set of views the screens can run on. Optional parts such as LevelUp,
// LevelView and the gain text are left unset here, so tests that do not add them also show that
// the screens manage without.
class EndScreensTest : public UiToolkitFixture {
protected:
    void SetUp() override {
        UiToolkitFixture::SetUp();
        // Money is flagged as a currency, which is why paying this item shows up in the balance
        // that Money() reads.
        Resources::AddInMemory("Test/Rewards/Money", R"({"$type":"RewardItemSO","Name":"Money","IsCurrency":true})");
        // Sizes of 100, 150 and 200 make the levels start at 0, 100 and 250 experience, with the
        // last one full at 450.
        Resources::AddInMemory("Test/Levels", R"({"$type":"UserLevelsDataSO","Levels":[{"Experience":100},{"Experience":150},{"Experience":200}]})");
        // Each scene only creates a named marker, so Loaded() can tell from that object whether
        // the scene was opened.
        SceneRegistry::Register("TestMenu", [] { SceneObject::Create("MenuMarker"); });
        SceneRegistry::Register("TestLevel", [] { SceneObject::Create("LevelMarker"); });
        PlaceFrameSingletons();
        // These cases are written for the menu opening at the second level, the engine's default.
        if (GameConfig::Instance) GameConfig::Instance->LevelCountForUnlockMenu = 2;
        // Read after PlaceFrameSingletons, which has to put UserData in place first.
        currency = UserData::Instance->Currency.Get();

        // The batch lives until SetUp returns, so the whole tree below is created and wired within
        // its scope.
        CreationBatch batch;
        manager = SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
        manager->MenuSceneName = "TestMenu";

        auto* screens = RectTransform::Create("Screens", root->transform());
        controls = MakeScreen(screens->transform(), "Controls", AnimType::Fade, 0.1f);
        winView = MakeScreen(screens->transform(), "Win", AnimType::Fade, 0.1f);
        failView = MakeScreen(screens->transform(), "Fail", AnimType::Fade, 0.1f);
        // End views start switched off, so their screens run when shown, not at load.
        winView->gameObject()->SetActive(false);
        failView->gameObject()->SetActive(false);
        win = winView->gameObject()->AddComponent<WinScreen>();
        win->RewardsRoot = RectTransform::Create("WinRewards", winView->transform());
        win->RewardViewTemplate = CellTemplate();
        win->UIControllsRoot = RectTransform::Create("WinControls", winView->transform())->gameObject();
        // The group is needed by the win test, which reads interactable from it once the reward
        // has been claimed.
        win->UIControllsRoot->AddComponent<CanvasGroup>();
        win->ClaimX2Object = RectTransform::Create("X2", winView->transform())->gameObject();
        fail = failView->gameObject()->AddComponent<FailScreen>();
        fail->RewardsRoot = RectTransform::Create("FailRewards", failView->transform());
        fail->RewardViewTemplate = CellTemplate();
        fail->MenuButton = RectTransform::Create("Menu", failView->transform())->gameObject()->AddComponent<Button>();
        fail->UIControllsRoot = RectTransform::Create("FailControls", failView->transform())->gameObject();
        auto* controller = screens->gameObject()->AddComponent<UIScreenController>();
        controller->ActiveView = controls;

        // OnWin and OnFail reach the views through these fields. A test that calls Show on a view
        // goes past the canvas and its delay.
        canvasComponent = canvasObject->AddComponent<GameCanvas>();
        canvasComponent->PlayerControlls = controls;
        canvasComponent->WinScreen = winView;
        canvasComponent->FailScreen = failView;
    }
    // Makes a bare reward cell with just the two texts that CellTexts reads back. It captures
    // nothing from the fixture, so it can be static and shared by all three screens.
    static ObjectTemplate CellTemplate() {
        return ObjectTemplate("TestRewardCell", "test-reward-cell", [](Transform* parent) {
            auto* r = RectTransform::Create("Cell", parent);
            auto* view = r->gameObject()->AddComponent<RewardItemView>();
            view->NameView = RectTransform::Create("Name", r->transform())->gameObject()->AddComponent<Text>();
            view->CountView = RectTransform::Create("Count", r->transform())->gameObject()->AddComponent<Text>();
            return r->gameObject();
        });
    }
    // Queues a line without touching the balance; the payment comes later, from the end screen.
    // Purpose takes the place of the item's name in the cell: this line shows as "2 击杀=10", while
    // one without a purpose shows as "Money=100".
    void EarnMoney(int count) {
        LevelRewards::RewardData line;
        line.Item = AssetRef<RewardItemSO>("Test/Rewards/Money");
        line.Purpose = "2 击杀";
        line.Count = count;
        manager->DynamicRewards.push_back(line);
    }
    int Money() const { return currency->GetCount(CurrencyTypes::Money); }
    // Returns one "name=count" string per cell, so a single comparison covers the texts, the order
    // and the number of cells.
    std::vector<std::string> CellTexts(RectTransform* list) const {
        std::vector<std::string> out;
        for (auto* v : list->GetComponentsInChildren<RewardItemView>())
            out.push_back(v->NameView->text + "=" + v->CountView->text);
        return out;
    }
    bool Loaded(const char* marker) { return FindObjectByName(marker) != nullptr; }

    CurrencyManager* currency = nullptr;
    LevelManager* manager = nullptr;
    UIScreenView *controls = nullptr, *winView = nullptr, *failView = nullptr;
    WinScreen* win = nullptr;
    FailScreen* fail = nullptr;
    GameCanvas* canvasComponent = nullptr;
};
}  // namespace

// A gain is cut into one pass per level it touches. From 50 with 300 added, level 0 takes 50,
// level 1 takes 150 and level 2 the remaining 100. A total of 260 starts at 10 in level 2, because
// 250 lies below it.
TEST_F(EndScreensTest, ExperienceBarPassesCrossEachLevelThenStop) {
    auto* stats = UserData::Instance->Stats.Get();
    stats->LevelsData = AssetRef<UserLevelsDataSO>("Test/Levels");  // sizes 100, 150, 200
    using P = WinScreen::BarPass;
    // Each expected pass reads as level index, fill at the start, fill at the end and size of that
    // level.
    struct Case {
        int exp, add;
        std::vector<P> passes;
    } cases[] = {
        {50, 300, {{0, 50, 100, 100}, {1, 0, 150, 150}, {2, 0, 100, 200}}},  // two levels gained
        {50, 50, {{0, 50, 100, 100}, {1, 0, 0, 150}}},                       // lands on a boundary: the new level's empty bar
        {260, 30, {{2, 10, 40, 200}}},                                       // inside the last level
        {260, 900, {{2, 10, 200, 200}}},                                     // the last level fills once
        {0, 0, {{0, 0, 0, 100}}},
    };
    for (const Case& c : cases) EXPECT_EQ(WinScreen::ExperienceBarPasses(*stats, c.exp, c.add), c.passes) << c.exp << "+" << c.add;

    // With no table behind the path there are no level sizes, so the result is an empty list and
    // not a pass of size zero.
    stats->LevelsData = AssetRef<UserLevelsDataSO>("Test/NoSuchTable");
    EXPECT_TRUE(WinScreen::ExperienceBarPasses(*stats, 10, 10).empty());
}

// Follows one reward of 10 all the way: stored while the screen is still hidden, paid when it
// runs, not paid again on a replay and doubled once by the claim.
TEST_F(EndScreensTest, WinShowsAfterTheDelayPaysOnceAndLeavesToTheMenuWithoutAMission) {
    EarnMoney(10);
    const int money = Money();
    manager->LevelEnd(true);
    canvasComponent->OnWin();
    Engine::RunFrames(110);  // EndScreenShowDelay is 2 s
    // Still inside the delay: the view is hidden, yet the payout is already recorded in
    // OwedRewards.
    EXPECT_FALSE(winView->gameObject()->activeSelf());
    EXPECT_TRUE(OwedRewards::IsStored());
    ASSERT_TRUE(Engine::RunUntil([&] { return win->RoutineDone(); }, 600));
    EXPECT_EQ(Money(), money + 10);
    EXPECT_FALSE(OwedRewards::IsStored());  // paid and cleared together
    EXPECT_EQ(CellTexts(win->RewardsRoot), (std::vector<std::string>{"2 击杀=10"}));
    EXPECT_TRUE(win->ClaimX2Object->activeSelf());
    EXPECT_TRUE(win->UIControllsRoot->activeSelf());

    // A step back through the screen stack enables the view again: it replays without paying.
    winView->gameObject()->SetActive(false);
    winView->gameObject()->SetActive(true);
    ASSERT_TRUE(Engine::RunUntil([&] { return win->RoutineDone(); }, 600));
    EXPECT_EQ(Money(), money + 10);

    // The second call must change nothing. The expected 20 is the 10 already paid plus one more 10
    // from the first claim.
    win->ClaimX2();
    win->ClaimX2();
    EXPECT_EQ(Money(), money + 20);
    // The menu is still locked (index 1 < 2) and no mission is selected: the menu is the way out.
    EXPECT_FALSE(win->UIControllsRoot->GetComponent<CanvasGroup>()->interactable);
    // Two frames let the requested scene change take place.
    Engine::RunFrames(2);
    EXPECT_TRUE(Loaded("MenuMarker"));
}

// With no lines queued there is nothing to double, so the claim object is hidden and the list
// stays empty. Capturing starts before LevelEnd, so the message is caught whichever step logs it.
TEST_F(EndScreensTest, WinWithoutRewardsHidesDoubleClaim) {
    LogCapture capture;
    manager->LevelEnd(true);
    winView->Show();
    ASSERT_TRUE(Engine::RunUntil([&] { return win->RoutineDone(); }, 600));
    EXPECT_TRUE(capture.Contains("Without rewards"));
    EXPECT_FALSE(win->ClaimX2Object->activeSelf());
    EXPECT_TRUE(CellTexts(win->RewardsRoot).empty());
}

// Repeats both the level end and the fail call, then adds a late win. The first result has to
// stand: only the fail view opens and the 7 is paid once.
TEST_F(EndScreensTest, DeathReportedTwiceShowsOneFailScreenThatPaysOnce) {
    EarnMoney(7);
    const int money = Money();
    manager->LevelEnd(false);
    manager->LevelEnd(false);
    canvasComponent->OnFail();
    canvasComponent->OnFail();
    canvasComponent->OnWin();
    ASSERT_TRUE(Engine::RunUntil([&] { return fail->RoutineDone(); }, 600));
    EXPECT_FALSE(winView->gameObject()->activeSelf());
    EXPECT_EQ(Money(), money + 7);
    EXPECT_EQ(CellTexts(fail->RewardsRoot), (std::vector<std::string>{"2 击杀=7"}));
    EXPECT_FALSE(fail->MenuButton->gameObject()->activeSelf());  // index 1: menu still locked

    // Checks only that playing again does not lead to the menu; where it does lead is left open.
    fail->PlayAgain();
    Engine::RunFrames(2);
    EXPECT_FALSE(Loaded("MenuMarker"));
}

// Index 2 reaches the LevelCountForUnlockMenu of 2 set in SetUp, so the menu button appears. At
// the default index 1 of the test above it stays hidden.
TEST_F(EndScreensTest, FailShowsMenuOnceUnlockedAndReturnsThere) {
    LevelManager::GlobalLevelIndex(2);
    manager->LevelEnd(false);
    failView->Show();
    ASSERT_TRUE(Engine::RunUntil([&] { return fail->RoutineDone(); }, 600));
    EXPECT_TRUE(fail->MenuButton->gameObject()->activeSelf());
    EXPECT_TRUE(CellTexts(fail->RewardsRoot).empty());
    fail->ReturnToMenu();
    Engine::RunFrames(2);
    EXPECT_TRUE(Loaded("MenuMarker"));
}

// Show takes the old and the new level, and the text is the new number with no prefix. The button
// and the heading are hidden at first and must both be there 70 frames later, together with the
// reward.
TEST_F(EndScreensTest, LevelUpPopupShowsTheBareNewLevelAndItsReward) {
    auto* popupObject = RectTransform::Create("LevelUp", root->transform())->gameObject();
    auto* popup = popupObject->AddComponent<LevelUpScreen>();
    popup->LevelView = RectTransform::Create("Level", popupObject->transform())->gameObject()->AddComponent<Text>();
    popup->ButtonOk = RectTransform::Create("Ok", popupObject->transform())->gameObject()->AddComponent<Button>();
    popup->RewardsRoot = RectTransform::Create("Rewards", popupObject->transform());
    popup->RewardsLabel = RectTransform::Create("RewardsLabel", popupObject->transform())->gameObject();
    popup->RewardItemTemplate = CellTemplate();
    popup->Reward.Item = AssetRef<RewardItemSO>("Test/Rewards/Money");
    popup->Reward.Count = 50;
    // A leftover child that the popup has to clear; the final childCount of 1 then means the new
    // cell alone.
    RectTransform::Create("Old", popup->RewardsRoot->transform());

    popup->Show(2, 4);
    EXPECT_EQ(popup->LevelView->text, "4");
    EXPECT_FALSE(popup->ButtonOk->gameObject()->activeSelf());
    EXPECT_FALSE(popup->RewardsLabel->activeSelf());
    Engine::RunFrames(70);
    EXPECT_TRUE(popup->ButtonOk->gameObject()->activeSelf());
    EXPECT_TRUE(popup->RewardsLabel->activeSelf()) << "the reward comes without its heading";
    EXPECT_EQ(CellTexts(popup->RewardsRoot), (std::vector<std::string>{"Money=50"}));
    EXPECT_EQ(popup->RewardsRoot->transform()->childCount(), 1);
}

// A gain of 300 on top of 50 gives 350, which passes the ends of level 0 at 100 and level 1 at
// 250. Two levels are gained, but the level-up reward of 1000 is paid once.
TEST_F(EndScreensTest, LevelAssetGivesExperienceAndRewardsAndOneLevelUpRewardForTwoLevels) {
    auto* stats = UserData::Instance->Stats.Get();
    stats->LevelsData = AssetRef<UserLevelsDataSO>("Test/Levels");  // 100, 150, 200
    Resources::AddInMemory("Test/Level", R"({"$type":"LevelInfoSO","SceneName":"TestLevel","Expirience":300,
        "Rewards":[{"Item":"Test/Rewards/Money","Count":100}]})");
    manager->CurrentLevel = AssetRef<LevelInfoSO>("Test/Level");
    auto* popupObject = RectTransform::Create("LevelUp", root->transform())->gameObject();
    auto* popup = popupObject->AddComponent<LevelUpScreen>();
    popup->Reward.Item = AssetRef<RewardItemSO>("Test/Rewards/Money");
    popup->Reward.Count = 1000;
    popup->ShowRewardDelay = 0;
    popup->LevelView = RectTransform::Create("Level", popupObject->transform())->gameObject()->AddComponent<Text>();
    win->LevelUp = popup;
    win->LevelView = RectTransform::Create("Lv", winView->transform())->gameObject()->AddComponent<Text>();
    win->AddLevelProgressValueView = RectTransform::Create("Gain", winView->transform())->gameObject()->AddComponent<Text>();
    EarnMoney(10);
    stats->SetExpirience(50);
    const int money = Money();

    manager->LevelEnd(true);
    winView->Show();
    // Thirty frames in, before the popup is waited for, experience and money already have their
    // final values, so the payout does not depend on the bar finishing.
    Engine::RunFrames(30);
    EXPECT_EQ(stats->Expirience(), 350);
    EXPECT_EQ(Money(), money + 10 + 100 + 1000);  // earned, the level's, one level-up reward
    // The popup waits to be closed with its OK button; closing it lets the screen finish.
    ASSERT_TRUE(Engine::RunUntil([&] { return popup->NewLevel() == 2; }, 900));
    // Levels are counted from zero here: 50 experience lies in level 0 and 350 in level 2.
    EXPECT_EQ(popup->OldLevel(), 0);
    EXPECT_EQ(win->LevelView->text, "等级 2");
    // The popup names the level the menu's top bar shows from then on.
    auto* topBar = RectTransform::Create("TopBar", root->transform())->gameObject()->AddComponent<UserDataTopBarView>();
    topBar->LevelView = RectTransform::Create("TopLevel", topBar->transform())->gameObject()->AddComponent<Text>();
    topBar->OnUpdate();
    EXPECT_EQ(topBar->LevelView->text, topBar->LevelPrefix + popup->LevelView->text);
    // Three passes (+50, +150, +100): the number tells the whole win, not the last level's part of it.
    EXPECT_EQ(win->AddLevelProgressValueView->text, "+300");
    popupObject->SetActive(false);
    ASSERT_TRUE(Engine::RunUntil([&] { return win->RoutineDone(); }, 900));
    // The level-up reward belongs to the popup, so the win list holds only the earned line and the
    // level's own.
    EXPECT_EQ(CellTexts(win->RewardsRoot), (std::vector<std::string>{"2 击杀=10", "Money=100"}));

    // Doubling covers the 110 shown in the list. The 1000 from the level-up and the experience
    // stay as they were.
    win->ClaimX2();
    EXPECT_EQ(Money(), money + 2 * (10 + 100) + 1000);
    EXPECT_EQ(stats->Expirience(), 350);
}
