// The home base's frame: the base opens once at its mission counter, modules unlock once (for a price, in
// one transaction with the scene save record), the gold tank's gold and purchase, and the renderer mirror.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/scenes/FrameSingletons.h"
#include "frame/Entity.h"
#include "frame/EntitySerializer.h"
#include "frame/SceneSaveManager.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/currency/PurchaseManager.h"
#include "frame/ui/ButtonValueIcon.h"
#include "frame/ui/PopupContainer.h"
#include "meta/base/LockedTank.h"
#include "meta/base/MetaBaseController.h"
#include "meta/base/MetaBaseModule.h"
#include "meta/base/MetaBaseRenderer.h"
#include "meta/base/MetaBaseUnlocker.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

// Runs the base's saved progress against a live engine and preference store: opening the base,
// unlocking and buying modules, the gold tank and the screen mirror. Scenes are assembled by hand
// inside a creation batch, so fields and listeners are set before the components come to life. The
// purchase tests pay through the wallet, then shut the engine down, reopen the same store file and
// build the scene again to see what survived. Currency and the module's record must agree after
// each such restart.
class BaseFrameTest : public EngineTest {
protected:
    // One test writes a level counter into the loaded mission asset, so loaded assets are dropped
    // once the engine is down and don't carry over to the next test.
    void TearDown() override {
        EngineTest::TearDown();
        Resources::UnloadAll();
    }
    static CurrencyManager* Wallet() { return CurrencyManager::Instance.Get(); }

    // A scene with the frame singletons, the save record and one module known by its entity ID.
    MetaBaseModule* BuildModuleScene(int* unlocks = nullptr, int* activates = nullptr) {
        SceneObject* serializer = SceneObject::Create("EntitySerializer");
        serializer->AddComponent<EntitySerializer>();
        SceneObject* root = SceneObject::Create("Scene");
        // The batch stays open until the function returns, so the listeners, the ID and the
        // component list are in place when the module's record is read. The restart test depends
        // on this: it expects an unlocked module right after the call, before any frame has run.
        CreationBatch batch;
        root->AddComponent<SceneSaveManager>();
        PlaceFrameSingletons();
        SceneObject* o = SceneObject::Create("ResearchModule");
        auto* module = o->AddComponent<MetaBaseModule>();
        if (unlocks) module->UnlockEvent.AddListener([unlocks] { ++*unlocks; });
        if (activates) module->ActivateEvent.AddListener([activates] { ++*activates; });
        auto* entity = o->AddComponent<Entity>();
        // The ID ties the module to its record. Building the scene a second time with the same ID
        // is what lets the new module find the state the old one saved.
        entity->ID = "Base.ResearchModule";
        // With transform and active state left out, the module is the one thing this entity has to
        // save.
        entity->SaveTransform = false;
        entity->SaveActive = false;
        entity->SerializableComponents = {module};
        return module;
    }
};

TEST_F(BaseFrameTest, TheBaseOpensOnceAtItsMissionCounter) {
    auto* mission = Resources::Load<MissionSO>("Missions/Mission_1");
    ASSERT_NE(mission, nullptr);
    struct Case {
        int counter;
        bool unlocked;
        int events;
    };
    // Counts over all three cases and is never reset, so the expected values are running totals.
    int events = 0;
    auto create = [&] {
        SceneObject* o = SceneObject::Create("Unlocker");
        // Ends when the lambda returns, after the mission and the listener are set. No frame is
        // stepped afterwards, so the unlocker has to decide at that moment.
        CreationBatch batch;
        auto* u = o->AddComponent<MetaBaseUnlocker>();
        u->Mission = AssetRef<MissionSO>("Missions/Mission_1");
        u->UnlockEvent.AddListener([&] { ++events; });
    };
    // Counter 5 is one short and leaves the base shut; 6 opens it and raises the event. At 9 a new
    // unlocker finds the base already open, so the total stays at 1.
    for (Case c : {Case{5, false, 0}, Case{6, true, 1}, Case{9, true, 1}}) {
        mission->LevelCounter(c.counter);
        create();
        EXPECT_EQ(MetaBase::MetaBaseController::BaseUnlocked(), c.unlocked) << c.counter;
        EXPECT_EQ(events, c.events) << c.counter;
    }
    EXPECT_EQ(PreferenceStore::GetInt("MetaBaseUnlocked", 0), 1);
}

TEST_F(BaseFrameTest, AModuleUnlocksOnceAndItsRecordRoundTrips) {
    int unlocks = 0, activates = 0, deactivates = 0;
    SceneObject* o = SceneObject::Create("Module");
    auto* module = o->AddComponent<MetaBaseModule>();
    module->UnlockEvent.AddListener([&] { ++unlocks; });
    module->ActivateEvent.AddListener([&] { ++activates; });
    module->DeactivateEvent.AddListener([&] { ++deactivates; });
    EXPECT_EQ(module->GetSaveData(), "{\"Unlocked\":false}");

    module->Unlock();
    // The second call must do nothing: both counters still read 1 below.
    module->Unlock();
    EXPECT_EQ(unlocks, 1);
    EXPECT_EQ(activates, 1);
    EXPECT_EQ(module->GetSaveData(), "{\"Unlocked\":true}");

    // Records read into a fresh module: a locked one stays locked, an unlocked one unlocks silently,
    // anything else leaves the module as it was.
    struct Case {
        const char* text;
        bool before, after;
    };
    // The number 1 isn't accepted as a boolean, and neither it nor broken text may lock a module
    // again, which is why those two cases start out unlocked. An empty object starts locked and
    // must stay so.
    for (Case c : {Case{"{\"Unlocked\":false}", false, false}, Case{"{\"Unlocked\":true}", false, true},
                   Case{"{\"Unlocked\":1}", true, true}, Case{"not json", true, true}, Case{"{}", false, false}}) {
        SceneObject* fresh = SceneObject::Create("Fresh");
        CreationBatch batch;
        auto* m = fresh->AddComponent<MetaBaseModule>();
        int u = 0;
        m->UnlockEvent.AddListener([&] { ++u; });
        if (c.before) m->Unlock();
        // Unlocking beforehand has already raised the event, so the count is cleared and what
        // remains comes from reading the record alone.
        u = 0;
        m->SetSaveData(c.text);
        EXPECT_EQ(m->IsUnlocked(), c.after) << c.text;
        EXPECT_EQ(u, 0) << c.text;
    }
}

TEST_F(BaseFrameTest, AModuleBoughtForItsPriceStaysUnlockedAfterARestartAndAShortageChangesNothing) {
    TempFolder folder;
    // A store on disk is needed here, since the values have to outlive the engine that wrote them.
    ASSERT_TRUE(PreferenceStore::Open(folder / PreferenceStore::FileName));
    int unlocks = 0;
    MetaBaseModule* module = BuildModuleScene(&unlocks);
    Engine::Step();
    ASSERT_NE(Wallet(), nullptr);
    const int money = Wallet()->GetCount(CurrencyTypes::Money);

    // Too dear: nothing paid, nothing unlocked, nothing recorded.
    int shortages = 0;
    Wallet()->NotEnoughEvent.AddListener([&](int, int, CurrencyTypes) { ++shortages; });
    // One more than the wallet holds is the smallest price that must be refused.
    EXPECT_FALSE(module->UnlockFor({CurrencyTypes::Money, money + 1}));
    EXPECT_EQ(shortages, 1);
    EXPECT_FALSE(module->IsUnlocked());
    // The refusal has to come before anything is saved: the store doesn't even have the record's
    // key yet.
    EXPECT_FALSE(PreferenceStore::HasKey(EntitySerializer::RecordKey));

    ASSERT_TRUE(module->UnlockFor({CurrencyTypes::Money, 300}));
    EXPECT_EQ(unlocks, 1);
    // A module already unlocked refuses a second sale. The wallet is down by 300 and not 600,
    // which shows the refusal takes no money.
    EXPECT_FALSE(module->UnlockFor({CurrencyTypes::Money, 300}));
    EXPECT_EQ(Wallet()->GetCount(CurrencyTypes::Money), money - 300);
    // No frame or shutdown lies between the purchase and this check, so the purchase itself must
    // write the record.
    EXPECT_NE(PreferenceStore::GetString(EntitySerializer::RecordKey).find("Base.ResearchModule"), std::string::npos);

    // A restart reads the same module back, unlocked, without an unlock event.
    Engine::Shutdown();
    // The engine goes down while the store is still open; only then is the file closed and opened
    // again, so what follows is read from disk.
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(folder / PreferenceStore::FileName));
    Engine::Init({});
    // The new module's listener adds to this same variable, which still holds 1 from the purchase.
    unlocks = 0;
    int activates = 0;
    module = BuildModuleScene(&unlocks, &activates);
    // Restoring activates the module once but stays silent about the unlock, so whatever listens
    // for a new unlock isn't triggered at each start.
    EXPECT_TRUE(module->IsUnlocked());
    EXPECT_EQ(unlocks, 0);
    EXPECT_EQ(activates, 1);
    EXPECT_EQ(PreferenceStore::GetInt("currency_Money", 0), money - 300);
}

TEST_F(BaseFrameTest, AKillAtAnyWriteOfAModulePurchaseLeavesBothOrNeither) {
    TempFolder folder;
    // Each round cuts the writes off one step later, to catch a purchase that saves the money and
    // the module separately.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n));
        // Every round begins with an empty folder, otherwise a module bought in the round before
        // would already be unlocked.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        ASSERT_TRUE(PreferenceStore::Open(folder / PreferenceStore::FileName));
        MetaBaseModule* module = BuildModuleScene();
        Engine::Step();
        const int money = Wallet()->GetCount(CurrencyTypes::Money);
        // Armed after the first frame, so writes made while the scene starts up don't use up the
        // allowance.
        PreferenceStore::FailAfterWrites(n);
        // The result is ignored because either outcome is allowed; what counts is the state found
        // after the restart.
        module->UnlockFor({CurrencyTypes::Money, 300});
        Engine::Shutdown();
        PreferenceStore::Close();

        ASSERT_TRUE(PreferenceStore::Open(folder / PreferenceStore::FileName));
        Engine::Init({});
        module = BuildModuleScene();
        Engine::Step();
        // If the wallet's key never reached the disk, the starting amount stands in for it, which
        // means nothing was paid.
        const int after = PreferenceStore::GetInt("currency_Money", money);
        // Starting from 1000, say, the valid pairs are 1000 with a locked module and 700 with an
        // unlocked one. Paid but locked, or unlocked for free, fails.
        EXPECT_TRUE((after == money && !module->IsUnlocked()) || (after == money - 300 && module->IsUnlocked()))
            << after << " " << module->IsUnlocked();
        Engine::Shutdown();
        PreferenceStore::Close();
        // Leaves a running engine with the store closed, the state in which the first round began
        // and which the fixture's teardown expects.
        Engine::Init({});
    }
}

// Adds a gold tank with its generator, its locked and normal looks, and a purchase key, wired up
// by hand.
class TankTest : public BaseFrameTest {
protected:
    void SetUp() override {
        BaseFrameTest::SetUp();
        PlaceFrameSingletons();
        RectTransform::Create("Popups")->gameObject()->AddComponent<PopupContainer>();
        CreationBatch batch;
        SceneObject* o = SceneObject::Create("Tank");
        tank = o->AddComponent<LockedTank>();
        SceneObject* gold = SceneObject::Create("GoldGen", o->transform());
        tank->GoldGen = gold->AddComponent<TimeItem>();
        tank->GoldGen->ItemKey = "Gold";
        tank->LockedObject = SceneObject::Create("Locked", o->transform());
        tank->NormalObject = SceneObject::Create("Normal", o->transform());
        auto* activator = o->AddComponent<EnableIfPurchased>();
        activator->Key = "GoldTank";
        tank->PurchaseActivator = activator;
        // The position in this list is the number passed to Purchase: 0 costs 400 Money, 1 costs 8
        // Gold.
        tank->Prices = {{CurrencyTypes::Money, 400}, {CurrencyTypes::Gold, 8}};
    }
    LockedTank* tank = nullptr;
};

TEST_F(TankTest, LockingPaysTheAccruedGoldOnceAndUnlockingPaysNothing) {
    Engine::Step();
    const int gold = Wallet()->GetCount(CurrencyTypes::Gold);
    tank->GoldGen->Count(37);
    EXPECT_EQ(Wallet()->GetCount(CurrencyTypes::Gold), gold);  // working: the gold stays in the tank
    // Locking moves the accrued 37 into the wallet and empties the generator. With the count at 0,
    // the unlock further down has nothing left to pay, so the wallet stays at 37 above its start.
    tank->Lock();
    EXPECT_EQ(Wallet()->GetCount(CurrencyTypes::Gold), gold + 37);
    EXPECT_EQ(tank->GoldGen->Count(), 0);
    EXPECT_FALSE(tank->GoldGen->gameObject()->activeSelf());
    EXPECT_TRUE(tank->LockedObject->activeSelf());
    EXPECT_FALSE(tank->NormalObject->activeSelf());
    tank->Unlock();
    EXPECT_EQ(Wallet()->GetCount(CurrencyTypes::Gold), gold + 37);
    EXPECT_TRUE(tank->NormalObject->activeSelf());
}

TEST_F(TankTest, APurchaseWithTooLittleAnswersCancelAndGrantsNothing) {
    Engine::Step();
    // A buy popup with two price buttons.
    static const ObjectTemplate* popup = TemplateRegistry::Register("TestTankBuy", "test-tank-buy", [](Transform* parent) {
        SceneObject* o = RectTransform::Create("TankBuy", parent)->gameObject();
        auto* dialog = o->AddComponent<DialogPopup>();
        // The buttons are added in the order of the tank's prices, so the first caption should
        // read 400 and the second 8.
        for (const char* name : {"First", "Second"}) {
            SceneObject* b = RectTransform::Create(name, o->transform())->gameObject();
            dialog->Buttons.push_back(b->AddComponent<Button>());
            SceneObject* caption = RectTransform::Create("Caption", b->transform())->gameObject();
            auto* value = caption->AddComponent<ButtonValueIcon>();
            value->TextView = caption->AddComponent<Text>();
        }
        return o;
    });
    tank->BuyDialog = popup;
    std::vector<int> answers;
    tank->Buy();
    ASSERT_NE(tank->ActivePopup(), nullptr);
    // The popup exists as soon as Buy returns, so the listener can be attached before any answer
    // is given.
    tank->ActivePopup()->ResultEvent.AddListener([&](int r) { answers.push_back(r); });
    const std::vector<Text*> captions = tank->ActivePopup()->gameObject()->GetComponentsInChildren<Text>(true);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0]->text, "400");
    EXPECT_EQ(captions[1]->text, "8");

    const int money = Wallet()->GetCount(CurrencyTypes::Money);
    const int gold = Wallet()->GetCount(CurrencyTypes::Gold);
    Wallet()->Add(CurrencyTypes::Gold, -gold);  // no gold at all
    // Option 1 needs 8 Gold and the wallet has 0. Option 5 lies past the end of the two prices.
    // Both answer -1 and leave the tank unbought, and a later valid choice still goes through.
    tank->Purchase(1);
    tank->Purchase(5);
    EXPECT_FALSE(PurchaseManager::IsPurchased("GoldTank"));
    tank->Purchase(0);
    EXPECT_TRUE(PurchaseManager::IsPurchased("GoldTank"));
    EXPECT_EQ(Wallet()->GetCount(CurrencyTypes::Money), money - 400);
    EXPECT_EQ(answers, (std::vector<int>{-1, -1, 1}));
}

TEST_F(BaseFrameTest, TheRendererMirrorsItsActivator) {
    SceneObject* screen = SceneObject::Create("BaseScreen");
    SceneObject* part = SceneObject::Create("Part");
    screen->SetActive(false);
    // Held on the heap so that it can be ended in the middle of the test, once the renderer's
    // fields and listener are set.
    CreationBatch* batch = new CreationBatch;
    auto* r = SceneObject::Create("Renderer")->AddComponent<MetaBaseRenderer>();
    r->ObjectActivator = screen;
    r->HideableObjects = {part};
    std::vector<bool> shown;
    r->ShowEvent.AddListener([&](bool s) { shown.push_back(s); });
    delete batch;
    EXPECT_TRUE(part->activeSelf());  // applied at creation as set
    // The screen was already off at creation, yet the part is hidden only now, when the first
    // frame compares the two.
    Engine::Step();
    EXPECT_FALSE(part->activeSelf());
    screen->SetActive(true);
    Engine::Step();
    EXPECT_TRUE(part->activeSelf());
    // The exact list also rules out repeats: one call at creation, one when the screen is found
    // off, one when it comes on.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
}

}  // namespace
