// The menu in a window under Xvfb, played with the mouse as a player would (every press a real window-system
// mouse event): the top bar, the store with a purchase, an upgrade and equipping, the equipment tab and its
// warehouse, an achievement claimed, an offer declined, the map with a location and
// its level panel, the base built and collected, and the mission started from the panel. Each screen is
// looked at for what must be on it. RIDGELINE_KEEP_SHOTS=DIR keeps the screenshots to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/AutoplayFinger.h"
#include "app/GameWindow.h"
#include "app/MenuAutoplay.h"
#include "frame/player/UserData.h"
#include "levels/MissionSO.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Ui.h"
#include "platform/window/Window.h"
#include "support/DaytimeServer.h"
#include "support/ScreenShot.h"
#include "support/XvfbRun.h"

namespace {

using AutoplayUi::Find;
using AutoplayUi::Shown;
using AutoplayUi::TextOf;

int Count(const char* counter) {
    try {
        return std::stoi(TextOf(Find("TopBar", counter)));
    } catch (...) {
        return -1;
    }
}

// The window run, with the mouse as the only finger.
class MouseRun {
public:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(Window::PumpEvents());
            Engine::Step();
            Window::Present();
        }
    }
    // Runs frames until `done`, up to `maxFrames`.
    bool Until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Window::PumpEvents()) return false;
            Engine::Step();
            Window::Present();
        }
        return done();
    }
    // A frame drawn and read before it is shown.
    Shot Look(const std::string& name) {
        EXPECT_TRUE(Window::PumpEvents());
        Engine::Step();
        Shot s = Shot::Take(name);
        Window::Present();
        return s;
    }
    // A left click in the middle of the control, if nothing covers it there; then time for the screen change.
    bool Click(Transform* control, const std::string& what, int settle = 30) {
        Vector2 at;
        if (!AutoplayUi::TapPoint(control, at)) {
            ADD_FAILURE() << what << ": not on screen or covered";
            return false;
        }
        EXPECT_TRUE(Window::PostMouse(at, Window::MouseAction::Move));
        EXPECT_TRUE(Window::PostMouse(at, Window::MouseAction::Press));
        Frames(2);
        EXPECT_TRUE(Window::PostMouse(at, Window::MouseAction::Release));
        Frames(settle);
        return true;
    }
};

// An icon drawn from its picture: several colours, and enough of the one it is known by.
void ExpectIcon(const Shot& shot, Transform* icon, const char* what, const std::function<bool(const uint8_t*)>& colour) {
    ASSERT_TRUE(Shown(icon)) << what;
    const Rect r = ScreenRect(icon);
    EXPECT_GE(shot.Colours(r), 5) << what << " is a plain box";
    EXPECT_GT(shot.Count(r, colour), r.width * r.height / 16) << what << " lacks its picture's colour";
}
bool Green(const uint8_t* p) { return p[1] > 140 && p[1] > p[0] + 40 && p[1] > p[2] + 40; }
bool GoldColour(const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 90; }
// A gun's picture: pale steel, maybe tinted.
bool Steel(const uint8_t* p) { return p[0] > 170 && p[1] > 170 && p[2] > 170; }
// Glyphs of a label: bright pixels inside its rect.
int Lit(const Shot& shot, Transform* label) { return Shown(label) ? shot.Count(ScreenRect(label), White) : 0; }

void PlayTheMenuWithTheMouse() {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    PreferenceStore::OpenInMemory();
    MovingDaytimeServer server(3600);
    MovingDaytimeServer::Use time(server);
    // The first mission won, some money saved, the offers' level reached.
    Resources::Load<MissionSO>("Missions/Mission_1")->LevelCounter(4);
    PreferenceStore::SetInt("LevelIndex", 5);
    PreferenceStore::SetInt("currency_Money", 3000);
    PreferenceStore::SetInt("currency_Gold", 100);
    // Past the menu's guided steps (offers wait while one shows; the steps have their own tests).
    for (const char* step : {"Menu_BuyEquip", "Menu_BuyWeapon", "Menu_UpgradeWeapon", "Menu_UnlockWeapon", "Base_UnlockObject",
                             "Base_Research"})
        PreferenceStore::SetInt(std::string("Tutorial_") + step, 1);
    ASSERT_TRUE(GameWindow::Open(1280, 720));
    Window::UseFixedStepClock();
    Window::SetVSync(false);
    Window::SetTargetFrameRate(0);
    SceneManager::LoadScene("MainMenu");
    MouseRun run;
    run.Frames(60);

    // An offer greets the player at this level: declined with its close button.
    Vector2 at;
    ASSERT_TRUE(run.Until([&] { return AutoplayUi::TapPoint(Find("MenuCanvas", "CloseOfferButton"), at); }, 600))
        << "no offer over the menu at its level";
    Transform* close = Find("MenuCanvas", "CloseOfferButton");
    Shot offerShot = run.Look("offer");
    EXPECT_GT(Lit(offerShot, close), 20) << "the offer's close button is blank";
    run.Click(close, "the offer's close button");
    EXPECT_FALSE(Find("MenuCanvas", "CloseOfferButton")) << "the declined offer stays";

    // The top bar: the commander's name, the level, the currencies with their icons.
    Shot menu = run.Look("menu");
    Transform* bar = Find("MenuCanvas", "TopBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(TextOf(bar->Find("PlayerName")), UserData::Instance->Name);
    EXPECT_GT(Lit(menu, bar->Find("PlayerName")), 60) << "no name in the top bar";
    EXPECT_GT(Lit(menu, bar->Find("Level")), 60) << "no level in the top bar";
    ExpectIcon(menu, bar->Find("Money/Icon"), "the money icon", Green);
    ExpectIcon(menu, bar->Find("Gold/Icon"), "the gold icon", GoldColour);
    ExpectIcon(menu, bar->Find("Energy/Icon"), "the energy icon", [](const uint8_t* p) { return p[2] > 200 && p[0] < 150; });
    ExpectIcon(menu, bar->Find("Blueprint/Icon"), "the blueprint icon", [](const uint8_t* p) { return p[2] > 150 && p[0] < 100; });
    EXPECT_GT(Lit(menu, bar->Find("Money/Value")), 30) << "no money count";
    for (const char* tab : {"PlayTabButton", "StoreTabButton", "EquipmentTabButton", "AchievementsTabButton", "LockedTabButton"})
        EXPECT_GT(Lit(menu, Find("TabBar", tab)), 80) << tab << " has no caption";

    // The store: the rifles with their pictures and prices; the cheapest bought, upgraded and equipped.
    ASSERT_TRUE(run.Click(Find("TabBar", "StoreTabButton"), "the store tab"));
    Shot store = run.Look("store");
    Transform* content = Find("StoreTab", "Rifles");
    content = content ? content->Find("Content") : nullptr;
    ASSERT_NE(content, nullptr) << "the store shows no rifles";
    Transform* cell = nullptr;
    int cells = 0;
    for (Transform* c : content->children()) {
        if (!Shown(c) || !Shown(c->Find("Icon"))) continue;
        ++cells;
        ExpectIcon(store, c->Find("Icon"), ("the picture of " + TextOf(c->Find("Name"))).c_str(), Steel);
        EXPECT_GT(Lit(store, c->Find("Name")), 30) << "a store cell without a name";
        if (!cell && Shown(c->Find("BuyButton"))) cell = c;
    }
    EXPECT_GE(cells, 2);
    ASSERT_NE(cell, nullptr) << "nothing to buy";
    const std::string gun = TextOf(cell->Find("Name"));
    const int money = Count("Money");
    const int price = std::stoi(TextOf(cell->Find("BuyButton")));
    ASSERT_TRUE(run.Click(cell->Find("BuyButton"), "buying " + gun));
    EXPECT_EQ(Count("Money"), money - price);
    ASSERT_TRUE(run.Click(Find("WeaponPreviewPopup", "CloseButton"), "the preview's OK"));
    ASSERT_TRUE(run.Click(cell->Find("UpgradeButton"), "the upgrades of " + gun));
    Transform* param = Find("RifleUpgrade", "Param_伤害");
    ASSERT_NE(param, nullptr);
    const std::string before = TextOf(param->Find("Value"));
    ASSERT_TRUE(run.Click(param, "the damage row"));
    Shot upgrade = run.Look("upgrade");
    EXPECT_GT(Lit(upgrade, Find("RifleUpgrade", "ItemName")), 40);
    ExpectIcon(upgrade, Find("RifleUpgrade", "Icon"), "the upgrade screen's picture", Steel);
    ASSERT_TRUE(run.Click(Find("RifleUpgrade", "BuyButtonMoney"), "paying the upgrade"));
    EXPECT_NE(TextOf(Find("RifleUpgrade", "Param_伤害")->Find("Value")), before) << "the upgrade did not take";
    ASSERT_TRUE(run.Click(Find("RifleUpgrade", "CloseButton"), "closing the upgrades"));
    ASSERT_TRUE(run.Click(cell->Find("EquipButton"), "equipping " + gun));
    EXPECT_TRUE(Shown(cell->Find("EquipedLabel"))) << gun << " is not equipped";

    // The equipment tab shows it in the main slot; its warehouse lists the guns and opens their upgrades.
    ASSERT_TRUE(run.Click(Find("TabBar", "EquipmentTabButton"), "the equipment tab"));
    Shot equipment = run.Look("equipment");
    Transform* slot = Find("EquipmentTab", "MainSlot");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(TextOf(slot->Find("Filled/Name")), gun);
    ExpectIcon(equipment, slot->Find("Filled/Icon"), "the main slot's picture", Steel);
    ASSERT_TRUE(run.Click(Find("EquipmentTab", "WarehouseButton"), "the warehouse button"));
    Shot warehouse = run.Look("warehouse");
    Transform* shelf = Find("Warehouse", "Rifles");
    shelf = shelf ? shelf->Find("Content") : nullptr;
    ASSERT_NE(shelf, nullptr) << "the warehouse shows no guns";
    Transform* stored = nullptr;
    for (Transform* c : shelf->children())
        if (Shown(c) && TextOf(c->Find("Name")) == gun) stored = c;
    ASSERT_NE(stored, nullptr) << gun << " is not in the warehouse";
    ExpectIcon(warehouse, stored->Find("Icon"), "the warehouse's picture", Steel);
    ASSERT_TRUE(run.Click(stored->Find("UpgradeButton"), "the warehouse's upgrade button"));
    EXPECT_TRUE(Find("RifleUpgrade", "Param_伤害")) << "the warehouse did not open the upgrades";
    ASSERT_TRUE(run.Click(Find("RifleUpgrade", "CloseButton"), "closing the upgrades"));
    ASSERT_TRUE(run.Click(Find("Warehouse", "CloseButton"), "closing the warehouse"));
    EXPECT_FALSE(Find("WarehouseLayer", "Warehouse"));

    // The purchase opened an achievement: claimed from its tab.
    ASSERT_TRUE(run.Click(Find("TabBar", "AchievementsTabButton"), "the achievements tab"));
    Shot achievements = run.Look("achievements");
    Transform* list = Find("AchievementsTab", "AchievementsRoot");
    ASSERT_NE(list, nullptr);
    Transform* open = nullptr;
    for (Transform* row : list->children())
        if (Shown(row) && Shown(row->Find("RewardButton"))) open = row;
    ASSERT_NE(open, nullptr) << "no achievement to claim after a purchase";
    EXPECT_GT(Lit(achievements, open->Find("Info")), 40);
    ASSERT_TRUE(run.Click(open->Find("RewardButton"), "claiming " + TextOf(open->Find("Info"))));
    EXPECT_TRUE(Shown(open->Find("RewardTaken"))) << "the claim did not take";

    // The map: a location below the picture, its mission point, the level panel with the main gun's picture.
    ASSERT_TRUE(run.Click(Find("TabBar", "PlayTabButton"), "the play tab"));
    ASSERT_TRUE(Find("PlayTab", "MapScreen")) << "the play tab does not open on the map";
    ASSERT_TRUE(run.Click(Find("LocationToggles", "Location_1Toggle") ? Find("LocationToggles", "Location_1Toggle")
                                                                      : Find("PlayTab", "LocationToggles")->children().front(),
                          "the first location"));
    Transform* point = nullptr;
    if (Transform* locations = Find("PlayTab", "Locations"))
        for (Transform* location : locations->children())
            if (Transform* picture = Shown(location) ? location->Find("MapPicture") : nullptr)
                for (Transform* p : picture->children())
                    if (!point && Shown(p) && Shown(p->Find("Active"))) point = p;
    ASSERT_NE(point, nullptr) << "no open mission on the map";
    ASSERT_TRUE(run.Click(point, "the mission point"));
    Shot map = run.Look("map");
    Transform* info = Find("MapScreen", "LevelInfo");
    ASSERT_NE(info, nullptr) << "the level panel did not open";
    EXPECT_GT(Lit(map, info->FindDeep("LevelName")), 40);
    EXPECT_GT(Lit(map, info->FindDeep("RecommendedPower")), 30);
    EXPECT_EQ(TextOf(info->FindDeep("WeaponName")), gun);
    ExpectIcon(map, info->FindDeep("WeaponIcon"), "the level panel's gun", Steel);
    EXPECT_GT(Lit(map, info->FindDeep("PlayButton")), 60);

    // The play tab again: the base behind its screen; the research room built, then its blueprints collected.
    ASSERT_TRUE(run.Click(Find("TabBar", "PlayTabButton"), "the play tab again", 60));
    ASSERT_TRUE(Find("PlayTab", "BaseScreen")) << "the second tap does not open the base";
    Shot base = run.Look("base");
    const Rect middle{440, 200, 400, 300};
    EXPECT_GT(base.Colours(middle), 8) << "the base is not drawn";
    Transform* build = Find("BaseScreen", "Unlock_ResearchModule");
    ASSERT_NE(build, nullptr);
    EXPECT_GT(Lit(base, build), 30);
    const int beforeBuild = Count("Money");
    ASSERT_TRUE(run.Click(build, "building the research room"));
    EXPECT_EQ(Count("Money"), beforeBuild - 300);
    ASSERT_TRUE(run.Until([] { return Find("ResearchPanel", "ClaimButton") != nullptr; }, 120)) << "no research panel";
    Shot research = run.Look("research");
    EXPECT_GT(Lit(research, Find("ResearchPanel", "ClaimButton")), 30) << "the collect button has no caption";
    // Collecting what the room holds so far (the blueprints come with network time, which a loopback
    // server gives here): the button takes the press and leaves the panel in place.
    ASSERT_TRUE(run.Click(Find("ResearchPanel", "ClaimButton"), "collecting the blueprints", 60));
    EXPECT_TRUE(Find("ResearchPanel", "ClaimButton"));

    // Back to the map and into the mission from the level panel.
    ASSERT_TRUE(run.Click(Find("TabBar", "PlayTabButton"), "the play tab, back to the map"));
    ASSERT_TRUE(Find("PlayTab", "MapScreen"));
    ASSERT_TRUE(run.Click(point, "the mission point again"));
    ASSERT_TRUE(run.Click(Find("LevelInfo", "PlayButton"), "starting the mission"));
    EXPECT_TRUE(run.Until([] {
        Scene* s = SceneManager::GetActiveScene();
        return s && s->name.rfind("Level_", 0) == 0;
    }, 1200)) << "the mission did not start";

    GameWindow::Close();
    Engine::Shutdown();
}

}  // namespace

TEST(MenuWindow, EveryMenuScreenIsPlayedWithTheMouseUnderXvfb) {
    RIDGELINE_UNDER_XVFB("MenuWindow", "EveryMenuScreenIsPlayedWithTheMouseUnderXvfb", "1280x720x24", PlayTheMenuWithTheMouse);
}
