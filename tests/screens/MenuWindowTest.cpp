// The menu in a window under Xvfb, played with the mouse as a player would (every press a real window-system
// mouse event) from the game's first scene: the offers (the aid kits for a video watched on the simulated ad's
// card, the gun deal declined, reopened from its button and bought), the top bar, the store with a purchase,
// an upgrade and equipping, the equipment tab and its warehouse (which holds the presses over it), an
// achievement claimed, the map with a location and its level panel, the base built and collected, and the
// mission started from the panel. Each screen is looked at for what must be on it. RIDGELINE_KEEP_SHOTS=DIR
// keeps the screenshots to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoplayFinger.h"
#include "content/templates/OfferPopups.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/player/UserData.h"
#include "levels/MissionSO.h"
#include "meta/shop/ShopDatabase.h"
#include "platform/core/Assets.h"
#include "platform/core/Scene.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Ui.h"
#include "platform/window/Window.h"
#include "platform/window/WindowAdOverlay.h"
#include "services/consent/PrivacyPolicyConstants.h"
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

// A left click in the middle of the control, if nothing covers it there; then time for the screen change.
bool Click(WindowRun& run, Transform* control, const std::string& what, int settle = 30) {
    Vector2 at;
    if (!AutoplayUi::TapPoint(control, at)) {
        ADD_FAILURE() << what << ": not on screen or covered";
        return false;
    }
    run.Click(at, settle);
    return true;
}

bool Tappable(Transform* control) {
    Vector2 at;
    return AutoplayUi::TapPoint(control, at);
}

// An icon drawn from its picture: several colours, and enough of the one it is known by.
void ExpectIcon(const Shot& shot, Transform* icon, const char* what, const std::function<bool(const uint8_t*)>& colour) {
    ASSERT_TRUE(Shown(icon)) << what;
    const Rect r = ScreenRect(icon);
    EXPECT_GE(shot.Colours(r), 5) << what << " is a plain box";
    EXPECT_GT(shot.Count(r, colour), r.width * r.height / 16) << what << " lacks its picture's colour";
}
bool Orange(const uint8_t* p) { return p[0] > 200 && p[1] > 100 && p[1] < 190 && p[2] < 90; }
// A caption's muted grey glyphs.
bool Grey(const uint8_t* p) { return p[0] > 140 && std::abs(p[0] - p[2]) < 20 && std::abs(p[0] - p[1]) < 20; }
bool Green(const uint8_t* p) { return p[1] > 140 && p[1] > p[0] + 40 && p[1] > p[2] + 40; }
bool GoldColour(const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 90; }
// A gun's picture: pale steel, maybe tinted.
bool Steel(const uint8_t* p) { return p[0] > 170 && p[1] > 170 && p[2] > 170; }
// Glyphs of a label: bright pixels inside its rect.
int Lit(const Shot& shot, Transform* label) { return Shown(label) ? shot.Count(ScreenRect(label), White) : 0; }

void PlayTheMenuWithTheMouse() {
    // The network clock's server outlives the run.
    MovingDaytimeServer server(3600);
    MovingDaytimeServer::Use time(server);
    WindowRun run;
    // The first mission won as a win stores it (each level's flag, the pointer back at its loop start, the
    // counter past three wins), some money saved, the offers' level reached, the consent given before.
    MissionSO* first = Resources::Load<MissionSO>("Missions/Mission_1");
    for (int level = 0; level < first->LevelCount(); ++level) first->SetLevelComplite(level, true);
    first->LevelIndex(first->StartLoopOffset);
    first->LevelCounter(first->LevelCount() + 1);
    PreferenceStore::SetInt("LevelIndex", 5);
    PreferenceStore::SetInt("currency_Money", 3000);
    PreferenceStore::SetInt("currency_Gold", 100);
    PreferenceStore::SetInt(OrvantisSDK::PrivacyPolicyConstants::GdprKey, 1);
    // Past the menu's guided steps (offers wait while one shows; the steps have their own tests).
    for (const char* step : {"Menu_BuyEquip", "Menu_BuyWeapon", "Menu_UpgradeWeapon", "Menu_UnlockWeapon", "Base_UnlockObject",
                             "Base_Research"})
        PreferenceStore::SetInt(std::string("Tutorial_") + step, 1);
    ASSERT_TRUE(run.Open());
    // As the game starts: its services in the first scene, then the menu for this player.
    SceneManager::LoadScene("Init");
    ASSERT_TRUE(run.Until([] {
        Scene* s = SceneManager::GetActiveScene();
        return s && s->name == "MainMenu";
    }, 1800)) << "the game did not start in the menu";
    // A short video keeps the run short.
    AdsSdk::SetRewardedSeconds(1);

    // Two offers greet the player at this level, one after the other, in the order they come due.
    std::string dealName;
    bool video = false, deal = false;
    for (int offers = 0; offers < 2; ++offers) {
        ASSERT_TRUE(run.Until([] {
            return Tappable(Find("AidKitVideoOffer", "WatchVideoButton")) || Tappable(Find("WeaponDealOffer", "BuyDealButton"));
        }, 1800)) << "no offer over the menu at its level" << (offers ? " after the first" : "");
        if (Tappable(Find("AidKitVideoOffer", "WatchVideoButton"))) {
            // Two aid kits for a video, watched to its end on the ad's card and closed there with the mouse.
            Shot offer = run.Look("offer-video");
            EXPECT_GT(Lit(offer, Find("AidKitVideoOffer", "WatchVideoButton")), 40) << "the watch button has no caption";
            EXPECT_GE(offer.Colours(ScreenRect(Find("AidKitVideoOffer", "Icon"))), 5) << "the aid kit's picture is a plain box";
            const int kits = PlayerEquipmentData::GetItemCount(OfferPopups::VideoRewardItem);
            ASSERT_TRUE(Click(run, Find("AidKitVideoOffer", "WatchVideoButton"), "watching the video", 2));
            ASSERT_TRUE(run.Until([] { return WindowAdOverlay::Active() && AdsSdk::ShowingSecondsLeft() <= 0; }, 1800))
                << "the video never played to its end";
            Shot ad = run.Look("offer-video-card");
            const WindowAdOverlay::Layout card = WindowAdOverlay::LayoutFor(ad.w, ad.h);
            EXPECT_TRUE(Near(ad.At(int(card.closeButton.x + 3), int(card.closeButton.y + 3)), Color(0.8f, 0.22f, 0.2f, 1), 8))
                << "the ad's card does not cover the menu";
            run.Click(card.closeButton.center());
            EXPECT_FALSE(WindowAdOverlay::Active()) << "the card's close button did not end the video";
            EXPECT_TRUE(run.Until([&] { return PlayerEquipmentData::GetItemCount(OfferPopups::VideoRewardItem) == kits + 2; }, 300))
                << "the watched video paid " << PlayerEquipmentData::GetItemCount(OfferPopups::VideoRewardItem) - kits << " aid kits";
            EXPECT_TRUE(run.Until([] { return !Find("AidKitVideoOffer", "Panel"); }, 600)) << "the video offer stays after paying";
            video = true;
        } else {
            // The gun deal: declined with its close button it leaves its open button under the top bar;
            // reopened there, it is bought with gold.
            Shot offer = run.Look("offer-deal");
            dealName = TextOf(Find("WeaponDealOffer", "Name"));
            EXPECT_FALSE(dealName.empty());
            EXPECT_GT(offer.Count(ScreenRect(Find("WeaponDealOffer", "TimeLeft")), Orange), 20) << "the deal shows no time left";
            EXPECT_GT(Lit(offer, Find("WeaponDealOffer", "CloseOfferButton")), 20) << "the deal's close button is blank";
            ASSERT_TRUE(Click(run, Find("WeaponDealOffer", "CloseOfferButton"), "declining the deal"));
            ASSERT_TRUE(run.Until([] { return Tappable(Find("OffersCarousel", "TimeOfferButton")); }, 600))
                << "the declined deal left no open button";
            ASSERT_TRUE(Click(run, Find("OffersCarousel", "TimeOfferButton"), "the deal's open button"));
            ASSERT_TRUE(run.Until([] { return Tappable(Find("WeaponDealOffer", "BuyDealButton")); }, 600))
                << "the open button does not show the deal again";
            const int gold = Count("Gold");
            ASSERT_TRUE(Click(run, Find("WeaponDealOffer", "BuyDealButton"), "buying the deal", 2));
            EXPECT_TRUE(run.Until([] { return Find("WeaponDealOffer", "SuccessView") != nullptr; }, 120))
                << "the purchase is not confirmed";
            EXPECT_EQ(Count("Gold"), gold - OfferPopups::DealGold);
            EXPECT_TRUE(ShopDatabase::IsBuyed(OfferPopups::DealWeapon));
            EXPECT_TRUE(run.Until([] { return !Find("WeaponDealOffer", "Panel"); }, 600)) << "the bought deal stays";
            EXPECT_FALSE(Find("OffersCarousel", "TimeOfferButton")) << "the bought deal keeps its open button";
            deal = true;
        }
    }
    EXPECT_TRUE(video && deal);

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
    ASSERT_TRUE(Click(run, Find("TabBar", "StoreTabButton"), "the store tab"));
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
        EXPECT_GT(Lit(store, c->Find("Power")), 10) << "a store cell without its power";
        EXPECT_GT(store.Count(ScreenRect(c->Find("PowerCaption")), Grey), 10) << "a store cell's power is not named";
        if (!cell && Shown(c->Find("BuyButton"))) cell = c;
    }
    EXPECT_GE(cells, 2);
    // The deal's gun is owned: it is not for sale again.
    Transform* dealCell = nullptr;
    for (Transform* c : content->children())
        if (Shown(c) && TextOf(c->Find("Name")) == dealName) dealCell = c;
    ASSERT_NE(dealCell, nullptr) << dealName << " is not in the store";
    EXPECT_FALSE(Shown(dealCell->Find("BuyButton"))) << "the deal's gun is for sale again";
    EXPECT_FALSE(Shown(dealCell->Find("UnlockButton"))) << "the deal's gun still asks for its blueprints";
    EXPECT_TRUE(Shown(dealCell->Find("EquipButton"))) << "the deal's gun cannot be equipped";
    ASSERT_NE(cell, nullptr) << "nothing to buy";
    const std::string gun = TextOf(cell->Find("Name"));
    std::vector<std::pair<Transform*, int>> powers;
    for (Transform* c : content->children())
        if (Shown(c) && Shown(c->Find("Power"))) powers.emplace_back(c, std::stoi(TextOf(c->Find("Power"))));
    const int money = Count("Money");
    const int price = std::stoi(TextOf(cell->Find("BuyButton")));
    ASSERT_TRUE(Click(run, cell->Find("BuyButton"), "buying " + gun));
    EXPECT_EQ(Count("Money"), money - price);
    ASSERT_TRUE(Click(run, Find("WeaponPreviewPopup", "CloseButton"), "the preview's OK"));
    ASSERT_TRUE(Click(run, cell->Find("UpgradeButton"), "the upgrades of " + gun));
    Transform* param = Find("RifleUpgrade", "Param_伤害");
    ASSERT_NE(param, nullptr);
    const std::string before = TextOf(param->Find("Value"));
    ASSERT_TRUE(Click(run, param, "the damage row"));
    Shot upgrade = run.Look("upgrade");
    EXPECT_GT(Lit(upgrade, Find("RifleUpgrade", "ItemName")), 40);
    ExpectIcon(upgrade, Find("RifleUpgrade", "Icon"), "the upgrade screen's picture", Steel);
    ASSERT_TRUE(Click(run, Find("RifleUpgrade", "BuyButtonMoney"), "paying the upgrade"));
    EXPECT_NE(TextOf(Find("RifleUpgrade", "Param_伤害")->Find("Value")), before) << "the upgrade did not take";
    ASSERT_TRUE(Click(run, Find("RifleUpgrade", "CloseButton"), "closing the upgrades"));
    // Each cell reads its own gun's power: the upgraded one's rose, the others' stayed.
    for (const auto& [other, power] : powers) {
        const int now = std::stoi(TextOf(other->Find("Power")));
        if (other == cell) {
            EXPECT_GT(now, power) << gun << "'s cell does not show its upgrade";
        } else {
            EXPECT_EQ(now, power) << TextOf(other->Find("Name")) << "'s power changed with " << gun;
        }
    }
    ASSERT_TRUE(Click(run, cell->Find("EquipButton"), "equipping " + gun));
    EXPECT_TRUE(Shown(cell->Find("EquipedLabel"))) << gun << " is not equipped";

    // The equipment tab shows it in the main slot; its warehouse lists the guns and opens their upgrades.
    ASSERT_TRUE(Click(run, Find("TabBar", "EquipmentTabButton"), "the equipment tab"));
    Shot equipment = run.Look("equipment");
    Transform* slot = Find("EquipmentTab", "MainSlot");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(TextOf(slot->Find("Filled/Name")), gun);
    ExpectIcon(equipment, slot->Find("Filled/Icon"), "the main slot's picture", Steel);
    // The aid-kit slot counts the kits the player has: those to start with and the video's.
    Transform* kits = Find("EquipmentTab", "UsageSlot1");
    ASSERT_NE(kits, nullptr);
    const int held = PlayerEquipmentData::GetItemCount(OfferPopups::VideoRewardItem);
    EXPECT_GE(held, OfferPopups::VideoRewardCount);
    EXPECT_EQ(TextOf(kits->Find("Filled/Counter")), std::to_string(held));
    ASSERT_TRUE(Click(run, Find("EquipmentTab", "WarehouseButton"), "the warehouse button"));
    Shot warehouse = run.Look("warehouse");
    Transform* shelf = Find("Warehouse", "Rifles");
    shelf = shelf ? shelf->Find("Content") : nullptr;
    ASSERT_NE(shelf, nullptr) << "the warehouse shows no guns";
    Transform* stored = nullptr;
    for (Transform* c : shelf->children())
        if (Shown(c) && TextOf(c->Find("Name")) == gun) stored = c;
    ASSERT_NE(stored, nullptr) << gun << " is not in the warehouse";
    ExpectIcon(warehouse, stored->Find("Icon"), "the warehouse's picture", Steel);
    // It covers the tab bar and holds the presses there: a click on the store's tab leaves it open.
    Transform* storeTab = Find("TabBar", "StoreTabButton");
    ASSERT_NE(storeTab, nullptr);
    EXPECT_FALSE(Tappable(storeTab)) << "the tab bar is tappable through the warehouse";
    EXPECT_EQ(Lit(warehouse, storeTab), 0) << "the tab bar is drawn over the warehouse";
    run.Click(ScreenRect(storeTab).center());
    EXPECT_TRUE(Find("WarehouseLayer", "Warehouse")) << "a press on the hidden tab bar closed the warehouse";
    EXPECT_FALSE(Find("StoreTab", "Rifles")) << "a press on the hidden tab bar switched the tab";
    ASSERT_TRUE(Click(run, stored->Find("UpgradeButton"), "the warehouse's upgrade button"));
    EXPECT_TRUE(Find("RifleUpgrade", "Param_伤害")) << "the warehouse did not open the upgrades";
    ASSERT_TRUE(Click(run, Find("RifleUpgrade", "CloseButton"), "closing the upgrades"));
    ASSERT_TRUE(Click(run, Find("Warehouse", "CloseButton"), "closing the warehouse"));
    EXPECT_FALSE(Find("WarehouseLayer", "Warehouse"));

    // The purchase opened an achievement: claimed from its tab.
    ASSERT_TRUE(Click(run, Find("TabBar", "AchievementsTabButton"), "the achievements tab"));
    Shot achievements = run.Look("achievements");
    Transform* list = Find("AchievementsTab", "AchievementsRoot");
    ASSERT_NE(list, nullptr);
    Transform* open = nullptr;
    for (Transform* row : list->children())
        if (Shown(row) && Shown(row->Find("RewardButton"))) open = row;
    ASSERT_NE(open, nullptr) << "no achievement to claim after a purchase";
    EXPECT_GT(Lit(achievements, open->Find("Info")), 40);
    ASSERT_TRUE(Click(run, open->Find("RewardButton"), "claiming " + TextOf(open->Find("Info"))));
    EXPECT_TRUE(Shown(open->Find("RewardTaken"))) << "the claim did not take";

    // The map: a location below the picture, its mission point, the level panel with the main gun's picture.
    ASSERT_TRUE(Click(run, Find("TabBar", "PlayTabButton"), "the play tab"));
    ASSERT_TRUE(Find("PlayTab", "MapScreen")) << "the play tab does not open on the map";
    ASSERT_TRUE(Click(run, Find("LocationToggles", "Location_1Toggle") ? Find("LocationToggles", "Location_1Toggle")
                                                                      : Find("PlayTab", "LocationToggles")->children().front(),
                          "the first location"));
    // The won mission reads all its levels; the next one is open, and its panel is the one to play.
    Transform* won = Find("MapScreen", "Point_Mission_1");
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(TextOf(won->FindDeep("ProgressText")), "3/3");
    Transform* point = Find("MapScreen", "Point_Mission_2");
    ASSERT_TRUE(point && Shown(point->Find("Active"))) << "the mission after the won one is not open";
    EXPECT_EQ(TextOf(point->FindDeep("ProgressText")), "0/3");
    ASSERT_TRUE(Click(run, point, "the mission point"));
    Shot map = run.Look("map");
    Transform* info = Find("MapScreen", "LevelInfo");
    ASSERT_NE(info, nullptr) << "the level panel did not open";
    EXPECT_GT(Lit(map, info->FindDeep("LevelName")), 40);
    EXPECT_GT(Lit(map, info->FindDeep("RecommendedPower")), 30);
    EXPECT_EQ(TextOf(info->FindDeep("WeaponName")), gun);
    ExpectIcon(map, info->FindDeep("WeaponIcon"), "the level panel's gun", Steel);
    EXPECT_GT(Lit(map, info->FindDeep("PlayButton")), 60);

    // The play tab again: the base behind its screen; the research room built, then its blueprints collected.
    ASSERT_TRUE(Click(run, Find("TabBar", "PlayTabButton"), "the play tab again", 60));
    ASSERT_TRUE(Find("PlayTab", "BaseScreen")) << "the second tap does not open the base";
    Shot base = run.Look("base");
    const Rect middle{440, 200, 400, 300};
    EXPECT_GT(base.Colours(middle), 8) << "the base is not drawn";
    // Nothing is built yet: no empty panel waits for the research room.
    EXPECT_FALSE(Find("MenuCanvas", "BasePanel")) << "an empty base panel shows";
    Transform* build = Find("BaseScreen", "Unlock_ResearchModule");
    ASSERT_NE(build, nullptr);
    EXPECT_GT(Lit(base, build), 30);
    const int beforeBuild = Count("Money");
    ASSERT_TRUE(Click(run, build, "building the research room"));
    EXPECT_EQ(Count("Money"), beforeBuild - 300);
    ASSERT_TRUE(run.Until([] { return Find("ResearchPanel", "ClaimButton") != nullptr; }, 120)) << "no research panel";
    Shot research = run.Look("research");
    Transform* basePanel = Find("MenuCanvas", "BasePanel");
    ASSERT_NE(basePanel, nullptr) << "the built research room has no panel";
    EXPECT_GT(Lit(research, basePanel->Find("Title")), 30) << "the base panel has no title";
    EXPECT_GT(Lit(research, Find("ResearchPanel", "Count")), 20) << "the research room shows no count";
    EXPECT_GT(Lit(research, Find("ResearchPanel", "ClaimButton")), 30) << "the collect button has no caption";
    // The room fills with network time (the loopback server's clock moves an hour at each answer); what it
    // holds is collected into the top bar's count and the room starts again from empty.
    auto stock = [] { return AutoplayUi::Number(TextOf(Find("ResearchPanel", "Count"))); };
    ASSERT_TRUE(run.Until([&] { return stock() > 0; }, 1800)) << "the research room never filled";
    const int made = stock(), blueprints = Count("Blueprint");
    ASSERT_TRUE(Click(run, Find("ResearchPanel", "ClaimButton"), "collecting the blueprints", 60));
    EXPECT_EQ(Count("Blueprint"), blueprints + made) << "the collected blueprints did not reach the top bar";
    EXPECT_EQ(stock(), 0) << "the room kept what was collected";

    // Back to the map and into the mission from the level panel.
    ASSERT_TRUE(Click(run, Find("TabBar", "PlayTabButton"), "the play tab, back to the map"));
    ASSERT_TRUE(Find("PlayTab", "MapScreen"));
    ASSERT_TRUE(Click(run, point, "the mission point again"));
    ASSERT_TRUE(Click(run, Find("LevelInfo", "PlayButton"), "starting the mission"));
    EXPECT_TRUE(run.Until([] {
        Scene* s = SceneManager::GetActiveScene();
        return s && s->name.rfind("Level_", 0) == 0;
    }, 1200)) << "the mission did not start";
}

}  // namespace

TEST(MenuWindow, EveryMenuScreenIsPlayedWithTheMouseUnderXvfb) {
    RIDGELINE_UNDER_XVFB("MenuWindow", "EveryMenuScreenIsPlayedWithTheMouseUnderXvfb", "1280x720x24", PlayTheMenuWithTheMouse);
}
