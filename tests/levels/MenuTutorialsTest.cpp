// The menu's guided steps as a new player meets them: each pointer covers a shown control and takes the
// tap, the steps run in their order and are remembered, purchases are topped up to their price, and a
// step that cannot do its job fails without holding the menu.
#include <gtest/gtest.h>

#include "frame/currency/CurrencyManager.h"
#include "frame/player/UserData.h"
#include "levels/tutorials/BaseTutorials.h"
#include "levels/tutorials/MenuPointerTutorials.h"
#include "levels/tutorials/TutorialsHandler.h"
#include "levels/tutorials/UpgradeWeaponTutorial.h"
#include "meta/base/MetaBaseModule.h"
#include "meta/base/ResearchRoom.h"
#include "meta/menu/PlayScreen.h"
#include "meta/shop/RifleItemView.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Ui.h"
#include "support/MenuFixture.h"

namespace {
class MenuTutorialsTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        WinFirstMission();
    }
    // A player back from the first mission (or, with fewer levels, from part of it).
    static void WinFirstMission(int levels = 3) {
        PreferenceStore::SetInt("Mission_1_counter", levels + 1);
        PreferenceStore::SetInt("LevelIndex", levels + 1);
        const char* const won[] = {"Level_1_1", "Level_1_2", "Level_1_3"};
        for (int i = 0; i < levels; ++i) PreferenceStore::SetInt(std::string("Mission_1_") + won[i] + "_complete", 1);
    }
    static TutorialObject* StepObject(const std::string& id) {
        for (TutorialObject* t : FindObjectsOfType<TutorialObject>(true))
            if (t->ID == id) return t;
        return nullptr;
    }
    static std::string ActiveStep() {
        SceneObject* o = TutorialsHandler::IsActive() ? TutorialsHandler::ActiveTutorialObject() : nullptr;
        auto* t = o ? o->GetComponent<TutorialObject>() : nullptr;
        return t ? t->ID : std::string();
    }
    static int Money() { return CurrencyManager::Instance->GetCount(CurrencyTypes::Money); }

    // A finger on the pointer: it must show over a shown control and be what a tap at its centre reaches.
    static void Tap(Button* pointer, RectTransform* target) {
        ASSERT_NE(pointer, nullptr);
        ASSERT_TRUE(pointer->gameObject()->activeInHierarchy());
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->gameObject()->activeInHierarchy()) << "the pointer covers the hidden " << target->gameObject()->name;
        Vector3 corners[4];
        pointer->GetComponent<RectTransform>()->GetWorldCorners(corners);
        const Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        Vector3 covered[4];
        target->GetWorldCorners(covered);
        EXPECT_NEAR(centre.x, (covered[0].x + covered[2].x) * 0.5f, 1.0f) << target->gameObject()->name;
        EXPECT_NEAR(centre.y, (covered[0].y + covered[2].y) * 0.5f, 1.0f) << target->gameObject()->name;
        auto hits = EventSystem::current().RaycastAll(centre);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().gameObject, pointer->gameObject()) << "a tap reaches " << hits.front().gameObject->name;
        pointer->onClick.Invoke();
        Engine::RunFrames(10);
    }
    static Button* ShownPointer(BasedPointerTutorial* step) {
        Button* b = step ? step->SelectedPointer() : nullptr;
        return b && b->gameObject()->activeInHierarchy() ? b : nullptr;
    }
};

TEST_F(MenuTutorialsTest, TheFirstVisitLeadsFromBodyArmourToTheFirstGunAndTheNextMissionTappingOnlyShownControls) {
    PreferenceStore::SetInt("currency_Money", 30);
    LoadMenu();
    ASSERT_EQ(ActiveStep(), "Menu_BuyEquip");
    auto* equip = FindObjectOfType<BuyEquipTutorial>();
    ASSERT_NE(equip, nullptr);
    // The equipment tab, then the body slot, which opens the store's body page.
    for (int press = 0; press < 2; ++press) Tap(ShownPointer(equip), equip->PointerTarget());
    EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Menu_BuyEquip"), 1);
    EXPECT_EQ(ShownPointer(equip), nullptr);

    // Chained on: the gun.
    ASSERT_EQ(ActiveStep(), "Menu_BuyWeapon");
    auto* weapon = FindObjectOfType<BuyWeaponTutorial>();
    ASSERT_NE(weapon, nullptr);
    Ref<BuyWeaponTutorial> step = weapon;
    std::vector<int> stages;
    for (int press = 0; press < 12 && step && step->Stage() != 0; ++press) {
        const int stage = step->Stage();
        stages.push_back(stage);
        if (stage == 10) {
            // Worn before the mission is started.
            EXPECT_EQ(UserData::Instance->EquipmentData->GetItemFromSlot(PlayerEquipmentData::SlotTypes::MainSlot), "Weapon_MP5");
        }
        Tap(ShownPointer(step.Get()), step->PointerTarget());
        if (stage == 4) {
            // Topped up to the price, then paid: the key is written while the step goes on.
            EXPECT_EQ(Money(), 0);
            EXPECT_EQ(PreferenceStore::GetInt("Purchase_Weapon_MP5"), 1);
            EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Menu_BuyWeapon"), 1);
            EXPECT_EQ(ActiveStep(), "Menu_BuyWeapon");
        }
    }
    // Equipment tab, main slot, buy, close the preview, equip, the play tab, the mission, play.
    EXPECT_EQ(stages, (std::vector<int>{1, 2, 4, 5, 6, 7, 9, 10}));
    EXPECT_FALSE(TutorialsHandler::IsActive());
    // The mission's scene is on its way.
    ASSERT_TRUE(Engine::RunUntil([] { return SceneManager::GetActiveScene()->name != "MainMenu"; }, 600));
}

// The menu opened straight from an empty folder, or before the first mission is through: nothing to buy for
// yet, so no store lesson shows; the mission's last win brings the first one.
TEST_F(MenuTutorialsTest, TheStoreLessonsWaitForTheFirstMissionWon) {
    for (int won : {0, 2, 3}) {  // levels of the first mission won; 0: nothing stored at all
        SCOPED_TRACE(won);
        PreferenceStore::OpenInMemory();
        if (won > 0) WinFirstMission(won);
        LoadMenu();
        Engine::RunFrames(60);
        EXPECT_EQ(ActiveStep(), won == 3 ? "Menu_BuyEquip" : "");
    }
}

TEST_F(MenuTutorialsTest, StepsAlreadyDoneDoNotShowAgainAndWornArmourEndsTheArmourStepWithoutAPointer) {
    struct Case {
        const char* name;
        bool armourWorn;
        bool stepsDone;
        const char* expected;
    };
    for (const Case& c : {Case{"armour worn", true, false, "Menu_BuyWeapon"}, Case{"both done", false, true, ""}}) {
        SCOPED_TRACE(c.name);
        PreferenceStore::OpenInMemory();
        WinFirstMission();
        if (c.stepsDone) {
            PreferenceStore::SetInt("Tutorial_Menu_BuyEquip", 2);  // any non-zero value counts
            PreferenceStore::SetInt("Tutorial_Menu_BuyWeapon", 1);
        }
        LoadMenu();
        if (c.armourWorn) {
            // Worn since the last visit, the lesson not taken.
            EXPECT_EQ(ActiveStep(), "Menu_BuyEquip");
            UserData::Instance->EquipmentData->SetOutfit("Outfit_Vest", OutfitTypes::Body);
            UserData::Instance->EquipmentData->Save();
            LoadMenu();
        }
        EXPECT_EQ(ActiveStep(), c.expected);
        auto* equip = FindObjectOfType<BuyEquipTutorial>(true);
        ASSERT_NE(equip, nullptr);
        EXPECT_EQ(ShownPointer(equip), nullptr);
        if (c.armourWorn) {
            EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Menu_BuyEquip"), 1);
        }
    }
}

TEST_F(MenuTutorialsTest, TheUpgradeStepTopsUpTheFirstStepAndTheUnlockStepPaysNormally) {
    PreferenceStore::SetInt("Tutorial_Menu_BuyEquip", 1);
    PreferenceStore::SetInt("Tutorial_Menu_BuyWeapon", 1);
    PreferenceStore::SetInt("Purchase_Weapon_MP5", 1);
    PreferenceStore::SetInt("currency_Money", 50);
    PreferenceStore::SetInt("currency_Blueprint", 30);
    LoadMenu();
    ASSERT_EQ(ActiveStep(), "Menu_UpgradeWeapon");
    auto* upgrade = FindObjectOfType<UpgradeWeaponTutorial>();
    ASSERT_NE(upgrade, nullptr);
    for (Button* overlay : {upgrade->StartButton.Get(), upgrade->UpgradeButton.Get(), upgrade->ParamButton->GetComponent<Button>(),
                            upgrade->BuyButton.Get()}) {
        if (overlay != upgrade->StartButton.Get()) {
            ASSERT_NE(upgrade->Covered(), nullptr);
            Engine::RunFrames(2);
        }
        Tap(overlay, upgrade->Covered() ? upgrade->Covered() : upgrade->EquipButtonOrigin.Get());
    }
    EXPECT_EQ(PreferenceStore::GetInt("Weapon_MP5_upgrade_伤害"), 1);
    EXPECT_EQ(Money(), 0);  // 50 topped up to the 200 of the step, then paid
    EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Menu_UpgradeWeapon"), 1);

    // The unlock comes next: 30 blueprints are there for the Famas.
    Engine::RunFrames(5);
    ASSERT_EQ(ActiveStep(), "Menu_UnlockWeapon");
    auto* unlock = FindObjectOfType<UnlockWeaponTutorial>();
    int ends = 0;
    unlock->EndEvent.AddListener([&ends] { ++ends; });
    for (int press = 0; press < 3 && ShownPointer(unlock); ++press) {
        Tap(ShownPointer(unlock), unlock->PointerTarget());
    }
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(unlock->Unlocked());
    EXPECT_EQ(PreferenceStore::GetInt("currency_Blueprint"), 0);
    EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Menu_UnlockWeapon"), 1);
    EXPECT_FALSE(TutorialsHandler::IsActive());
}

TEST_F(MenuTutorialsTest, AStepThatCannotDoItsJobIsReportedAsFailedAndHoldsNothing) {
    PreferenceStore::SetInt("Tutorial_Menu_BuyEquip", 1);
    PreferenceStore::SetInt("Tutorial_Menu_BuyWeapon", 1);
    PreferenceStore::SetInt("Tutorial_Menu_UpgradeWeapon", 1);
    PreferenceStore::SetInt("currency_Blueprint", 30);
    PreferenceStore::SetInt("currency_Money", 5000);
    struct Case {
        const char* name;
        const char* weapon;     // the cell the step looks for
        int blueprintsTaken;    // spent before the unlock is pressed
        const char* log;
    };
    for (const Case& c : {Case{"no such cell", "Weapon_Nope", 0, "ItemView not found"},
                          Case{"cannot pay", "Famas", 30, "Famas was not unlocked"}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        LoadMenu();
        ASSERT_EQ(ActiveStep(), "Menu_UnlockWeapon");
        auto* unlock = FindObjectOfType<UnlockWeaponTutorial>();
        unlock->TargetWeaponKey = c.weapon;
        int failed = 0;
        StepObject("Menu_UnlockWeapon")->FailEvent.AddListener([&failed] { ++failed; });
        for (int press = 0; press < 3 && ShownPointer(unlock); ++press) {
            if (press == 2) CurrencyManager::Instance->Add(CurrencyTypes::Blueprint, -c.blueprintsTaken);
            Tap(ShownPointer(unlock), unlock->PointerTarget());
        }
        Engine::RunFrames(5);
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tutorial step 'Menu_UnlockWeapon' failed"));
        EXPECT_EQ(failed, 1);
        EXPECT_FALSE(unlock->Unlocked());
        EXPECT_EQ(ShownPointer(unlock), nullptr);
        // Not remembered, and the menu is free: no step holds it.
        EXPECT_FALSE(PreferenceStore::HasKey("Tutorial_Menu_UnlockWeapon"));
        EXPECT_FALSE(TutorialsHandler::IsActive());
        EXPECT_EQ(PreferenceStore::GetInt("Famas_unlocked", 0), 0);
        CurrencyManager::Instance->Add(CurrencyTypes::Blueprint, c.blueprintsTaken);
    }
}

TEST_F(MenuTutorialsTest, TheBaseShowsItsResearchRoomOpensItAndWaitsForThePlayerToCollect) {
    PreferenceStore::SetInt("Tutorial_Menu_BuyEquip", 1);
    PreferenceStore::SetInt("Tutorial_Menu_BuyWeapon", 1);
    PreferenceStore::SetInt("MetaBaseUnlocked", 1);
    LoadMenu();
    EXPECT_EQ(ActiveStep(), "");  // nothing while the map shows
    auto* play = FindObjectOfType<PlayScreen>();
    play->ShowBase();
    Engine::RunFrames(10);
    ASSERT_EQ(ActiveStep(), "Base_UnlockObject");
    ASSERT_TRUE(Engine::RunUntil([] { return ActiveStep() == "Base_Research"; }, 60 * 8));
    auto* module = StepObject("Base_Research")->GetComponentInChildren<UnlockResearchTutorial>()->Module.Get();
    ASSERT_TRUE(Engine::RunUntil([module] { return module->IsUnlocked(); }, 60 * 4));
    auto* room = FindObjectOfType<ResearchRoom>();
    EXPECT_EQ(room->Blueprints->Count(), 10);
    // The lesson waits for the collection as long as it takes; the claim control is shown meanwhile.
    Engine::RunFrames(60 * 5);
    EXPECT_EQ(ActiveStep(), "Base_Research");
    SceneObject* claim = nullptr;
    for (SceneObject* o : AllSceneObjects())
        if (o->name == "ClaimButton" && o->activeInHierarchy() && o->transform()->parent()->gameObject()->name == "ResearchPanel") claim = o;
    ASSERT_NE(claim, nullptr);
    claim->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(PreferenceStore::GetInt("currency_Blueprint"), 10);
    // The last slide is closed by the player.
    SceneObject* ok = nullptr;
    ASSERT_TRUE(Engine::RunUntil([&ok] {
        for (SceneObject* o : AllSceneObjects())
            if (o->name == "SlidesOkButton" && o->activeInHierarchy()) ok = o;
        return ok != nullptr;
    }, 60 * 5));
    ok->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(TutorialsHandler::IsActive());
    EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Base_Research"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Base_UnlockObject"), 1);
}

TEST_F(MenuTutorialsTest, LeavingTheBaseBeforeCollectingFailsTheLessonAndFreesTheMenu) {
    PreferenceStore::SetInt("Tutorial_Menu_BuyEquip", 1);
    PreferenceStore::SetInt("Tutorial_Menu_BuyWeapon", 1);
    PreferenceStore::SetInt("Tutorial_Base_UnlockObject", 1);
    PreferenceStore::SetInt("MetaBaseUnlocked", 1);
    LoadMenu();
    auto* play = FindObjectOfType<PlayScreen>();
    play->ShowBase();
    Engine::RunFrames(10);
    ASSERT_EQ(ActiveStep(), "Base_Research");
    Engine::RunFrames(60 * 4);
    play->ShowMap();
    Engine::RunFrames(10);
    EXPECT_FALSE(TutorialsHandler::IsActive());
    EXPECT_FALSE(PreferenceStore::HasKey("Tutorial_Base_Research"));
}
}  // namespace
