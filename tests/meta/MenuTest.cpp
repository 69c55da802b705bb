// The menu scene as the player uses it: buying, shortages, upgrades, equipping, the levels map's
// completion rule, and the commit that keeps a price and what it paid for together.
#include <gtest/gtest.h>

#include "frame/PreferenceBatch.h"
#include "frame/player/UserData.h"
#include "frame/ui/UIScreenView.h"
#include "levels/LocationSO.h"
#include "levels/MissionSO.h"
#include "meta/menu/LevelInfoScreen.h"
#include "meta/menu/LevelMapPoint.h"
#include "meta/menu/LevelsMapScreen.h"
#include "meta/menu/LocationScreen.h"
#include "meta/menu/RifleUpgradeScreen.h"
#include "meta/shop/GrenadeItemView.h"
#include "meta/shop/RifleItemView.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/store/Preferences.h"
#include "support/MenuFixture.h"
#include "support/TempFolder.h"

namespace {
class MenuTest : public MenuSceneTest {
protected:
    static RifleItemView* Cell(const std::string& key) {
        for (RifleItemView* v : FindObjectsOfType<RifleItemView>(true))
            if (v->ShopItem() && v->ShopItem()->Key == key && v->gameObject()->activeInHierarchy()) return v;
        return nullptr;
    }
    static std::string TextUnder(const std::string& root, const std::string& child) {
        SceneObject* r = Named(root);
        Transform* t = r ? r->transform()->Find(child) : nullptr;
        if (!t && r) t = r->transform()->FindDeep(child);
        Text* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
        return text ? text->text : std::string();
    }
    // The store tab shows the rifles page, where the cells are.
    void OpenStore() {
        SceneObject* tab = Named("StoreTabButton");
        ASSERT_NE(tab, nullptr);
        tab->GetComponent<Button>()->onClick.Invoke();
        Engine::RunFrames(30);
    }
};

TEST_F(MenuTest, BuyingWithoutEnoughMoneyOpensTheShortagePopupAndChangesNothing) {
    PreferenceStore::SetInt("currency_Money", 450);
    LoadMenu();
    OpenStore();
    RifleItemView* mp5 = Cell("Weapon_MP5");
    ASSERT_NE(mp5, nullptr);
    mp5->BuyClick();
    Engine::RunFrames(30);
    SceneObject* popup = Named("NotEnoughMoneyPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->transform()->Find("PopupView")->gameObject()->activeInHierarchy());
    EXPECT_EQ(TextUnder("NotEnoughMoneyPopup", "Missing"), "还差 150");
    EXPECT_EQ(TextUnder("NotEnoughMoneyPopup", "Header"), "不足MONEY");
    EXPECT_EQ(PreferenceStore::GetInt("currency_Money"), 450);
    EXPECT_FALSE(PreferenceStore::HasKey("Purchase_Weapon_MP5"));
    EXPECT_TRUE(mp5->BuyButton->gameObject()->activeInHierarchy());  // still the unlocked view
}

TEST_F(MenuTest, BuyingUpgradingAndEquippingStoreTheirKeysAndTheTopBarFollows) {
    PreferenceStore::SetInt("currency_Money", 1000);
    LoadMenu();
    OpenStore();
    RifleItemView* mp5 = Cell("Weapon_MP5");
    ASSERT_NE(mp5, nullptr);
    mp5->BuyClick();
    EXPECT_EQ(PreferenceStore::GetInt("currency_Money"), 400);
    EXPECT_EQ(PreferenceStore::GetInt("Purchase_Weapon_MP5"), 1);
    EXPECT_EQ(TextUnder("TopBar", "Money/Value"), "400");
    {
        // A second tap on the owned weapon (a double tap, a stale view) pays nothing.
        LogCapture log;
        mp5->BuyClick();
        EXPECT_EQ(log.Count("Weapon_MP5 is already owned: nothing was paid"), 1);
        EXPECT_EQ(PreferenceStore::GetInt("currency_Money"), 400);
        EXPECT_EQ(PreferenceStore::GetInt("Purchase_Weapon_MP5"), 1);
    }
    Engine::RunFrames(5);

    // The upgrade: the new level and its price together; a second step it cannot pay changes nothing.
    auto* upgrade = FindObjectOfType<RifleUpgradeScreen>(true);
    ASSERT_NE(upgrade, nullptr);
    upgrade->Show(dynamic_cast<RifleShopItemSO*>(mp5->ShopItem()));
    Engine::RunFrames(30);
    ASSERT_EQ(upgrade->Rows().size(), 4u);
    EXPECT_EQ(upgrade->Rows()[3]->NameView->text, "弹药");
    upgrade->Rows()[0]->SelectableItem->Select();
    EXPECT_EQ(upgrade->PriceMoneyUpgradeView->text, "200");
    EXPECT_EQ(upgrade->PowerAddView->text, "+10");
    upgrade->TryMoneyUpgrade();
    EXPECT_EQ(PreferenceStore::GetInt("Weapon_MP5_upgrade_伤害"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("currency_Money"), 200);
    upgrade->TryMoneyUpgrade();  // 600 needed
    EXPECT_EQ(PreferenceStore::GetInt("Weapon_MP5_upgrade_伤害"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("currency_Money"), 200);
    upgrade->Hide();
    Engine::RunFrames(30);

    mp5->Equip();
    ASSERT_NE(UserData::Instance.Get(), nullptr);
    EXPECT_EQ(UserData::Instance->EquipmentData->GetItemFromSlot(PlayerEquipmentData::SlotTypes::MainSlot), "Weapon_MP5");
    EXPECT_NE(PreferenceStore::GetString("PlayerEquipmentData").find("\"MainSlot\": \"Weapon_MP5\""), std::string::npos)
        << PreferenceStore::GetString("PlayerEquipmentData");
    EXPECT_TRUE(mp5->EquipedButton->activeInHierarchy());
}

// The equipment tab's item slots read what the player has: the grenades of the throw slot and the aid
// kits the level's button spends, though the usage slot holds the kit as a weapon.
TEST_F(MenuTest, TheEquipmentTabCountsTheGrenadesAndAidKitsThePlayerHas) {
    LoadMenu();
    PlayerEquipmentData::SetItemCount("Weapon_Grenade", 4);
    PlayerEquipmentData::SetItemCount("UsageItem_AIDKit", 3);
    SceneObject* tab = Named("EquipmentTabButton");
    ASSERT_NE(tab, nullptr);
    tab->GetComponent<Button>()->onClick.Invoke();
    Engine::RunFrames(30);
    EXPECT_EQ(TextUnder("ThrowSlot1", "Filled/Counter"), "4");
    EXPECT_EQ(TextUnder("UsageSlot1", "Filled/Counter"), "3");
}

// The store dies after each write of a purchase in turn: reopened, it holds the price and the item
// together, or neither.
TEST(PreferenceBatchTest, APurchaseIsStoredWhollyOrNotAtAll) {
    Log::SetConsoleEnabled(false);
    for (int n = 1; n <= 3; ++n) {
        TempFolder data;
        const auto file = data / PreferenceStore::FileName;
        ASSERT_TRUE(PreferenceStore::Open(file));
        PreferenceStore::SetInt("currency_Money", 1000);
        PreferenceStore::FailAfterWrites(n);
        PreferenceBatch batch;
        batch.SetInt("currency_Money", 400);
        batch.SetInt("Purchase_Weapon_MP5", 1);
        batch.Commit();
        PreferenceStore::Close();
        ASSERT_TRUE(PreferenceStore::Open(file));
        const int money = PreferenceStore::GetInt("currency_Money");
        const int owned = PreferenceStore::GetInt("Purchase_Weapon_MP5", 0);
        EXPECT_TRUE((money == 1000 && owned == 0) || (money == 400 && owned == 1)) << n << ": " << money << " " << owned;
        PreferenceStore::Close();
    }
}

// Every purchase the store completes counts once for "BuyItems", whatever the page: a rifle and each
// grenade bought; a tap on an owned rifle and a grenade it cannot pay for count nothing.
TEST_F(MenuTest, EveryCompletedStorePurchaseCountsOnceForTheBuyAchievement) {
    PreferenceStore::SetInt("currency_Money", 800);
    LoadMenu();
    OpenStore();
    const auto bought = [] { return PreferenceStore::GetInt("AchievementsStat_BuyItems", 0); };
    RifleItemView* mp5 = Cell("Weapon_MP5");
    ASSERT_NE(mp5, nullptr);
    mp5->BuyClick();
    EXPECT_EQ(bought(), 1);
    mp5->BuyClick();
    EXPECT_EQ(bought(), 1) << "an owned rifle is not bought again";

    auto* grenade = SceneObject::Create("GrenadeCell")->AddComponent<GrenadeItemView>();
    grenade->SetData(Resources::Load<ShopItemSO>("Shop/Weapon_Grenade"));
    ASSERT_EQ(PreferenceStore::GetInt("currency_Money"), 200);
    grenade->Buy();
    grenade->Buy();
    EXPECT_EQ(bought(), 3);
    grenade->Buy();  // 100 needed, none left
    EXPECT_EQ(PreferenceStore::GetInt("currency_Money"), 0);
    EXPECT_EQ(bought(), 3);
}

// Two missions of three levels on one location, and a second location after it.
class LocationRuleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (int i = 1; i <= 6; ++i)
            Resources::AddInMemory("Test/Level" + std::to_string(i),
                                   R"({"$type":"LevelInfoSO","SceneName":"TestScene)" + std::to_string(i) + R"("})");
        Resources::AddInMemory("Test/MissionA", R"({"$type":"MissionSO","Key":"MA","Levels":["Test/Level1","Test/Level2","Test/Level3"]})");
        Resources::AddInMemory("Test/MissionB", R"({"$type":"MissionSO","Key":"MB","Levels":["Test/Level4","Test/Level5","Test/Level6"]})");
        Resources::AddInMemory("Test/LocA", R"({"$type":"LocationSO","Name":"LocA","Rewards":[]})");
        Resources::AddInMemory("Test/LocB", R"({"$type":"LocationSO","Name":"LocB","Rewards":[]})");
        auto* root = SceneObject::Create("Map");
        map = root->AddComponent<LevelsMapScreen>();
        for (const char* loc : {"Test/LocA", "Test/LocB"}) {
            auto* o = SceneObject::Create(loc, root->transform());
            auto* l = o->AddComponent<LocationScreen>();
            l->Data = AssetRef<LocationSO>(loc);
            l->Selector = o->AddComponent<SelectableObjectsController>();
            if (std::string(loc) == "Test/LocA")
                for (const char* m : {"Test/MissionA", "Test/MissionB"}) {
                    auto* p = SceneObject::Create(m, o->transform())->AddComponent<LevelMapPoint>();
                    p->Mission = AssetRef<MissionSO>(m);
                }
            map->LocationScreens.emplace_back(l);
        }
        map->LocationCompleteEvent.AddListener([this](LocationSO* done, LocationSO* next) {
            completions.push_back(done->Name + ">" + (next ? next->Name : "none"));
        });
        map->Awake();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Resources::UnloadAll();
    }
    void Complete(const char* mission, int count) {
        auto* m = Resources::Load<MissionSO>(mission);
        for (int i = 0; i < count; ++i) m->SetLevelComplite(i, true);
    }
    LevelsMapScreen* map = nullptr;
    std::vector<std::string> completions;
};

TEST_F(LocationRuleTest, ALocationIsCompleteOnlyWhenAllItsLevelsAre) {
    LocationScreen* a = map->LocationScreens[0].Get();
    LocationScreen* b = map->LocationScreens[1].Get();
    Complete("Test/MissionA", 3);
    Complete("Test/MissionB", 2);
    map->UpdateStates();
    EXPECT_EQ(a->GetProgressP(), 83);
    EXPECT_FALSE(b->Active());
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(map->GetLastOpenedLocationIndex(), 0);

    Complete("Test/MissionB", 3);
    map->UpdateStates();
    map->UpdateStates();  // the first completion only
    EXPECT_EQ(a->GetProgressP(), 100);
    EXPECT_TRUE(b->Active());
    EXPECT_EQ(completions, (std::vector<std::string>{"LocA>LocB"}));
    EXPECT_EQ(PreferenceStore::GetInt("Location_IsComplete_LocA"), 1);
    // The second location has no missions yet: it is open and not complete, so the map shows it.
    EXPECT_EQ(map->GetLastOpenedLocationIndex(), 1);
}

}  // namespace
