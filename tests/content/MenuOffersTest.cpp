// The menu's offers as shipped: nothing on the first visits, then the aid-kit offer and the timed weapon deal
// one after the other, the deal counting down from the network clock and leaving its open button; and the
// first level's hint chain.
#include <gtest/gtest.h>

#include "content/templates/OfferPopups.h"
#include "frame/NetworkClock.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/ui/SuccessfulActionView.h"
#include "levels/LevelManager.h"
#include "levels/tutorials/TutorialObject.h"
#include "levels/tutorials/TutorialsHandler.h"
#include "meta/menu/NotEnoughtMoneyPopup.h"
#include "meta/offers/OfferCarousel.h"
#include "meta/offers/OfferDialog.h"
#include "meta/offers/OffersHub.h"
#include "meta/offers/TimeOfferController.h"
#include "meta/shop/RifleItemView.h"
#include "meta/shop/ShopDatabase.h"
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"
#include "support/EngineFixture.h"

namespace {
class MenuOffersTest : public EngineTest {
protected:
    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Engine::RunFrames(2);
    }
    // The offer popup showing now, if any.
    static SpecialOfferDialog* Showing() {
        for (SpecialOfferDialog* d : FindObjectsOfType<SpecialOfferDialog>())
            if (d->OwnerPopup && d->OwnerPopup->PopupView && d->OwnerPopup->PopupView->gameObject()->activeInHierarchy()) return d;
        return nullptr;
    }
    static SpecialOfferDialog* WaitForOffer(int frames = 300) {
        Engine::RunUntil([] { return Showing() != nullptr; }, frames);
        return Showing();
    }
    static NetworkClock* Clock() { return FindObjectOfType<NetworkClock>(); }
};
}  // namespace

TEST_F(MenuOffersTest, OfferPopupsCarryTheirDialogAndBothConfirmations) {
    for (const char* key : {OfferPopups::AidKitVideo, OfferPopups::WeaponDeal}) {
        SceneObject* o = Instantiate(key);
        ASSERT_NE(o, nullptr) << key;
        SpecialOfferDialog* d = SpecialOfferDialog::Of(o->GetComponent<DialogPopup>());
        ASSERT_NE(d, nullptr) << key;
        EXPECT_TRUE(d->SuccessfulNotification && d->FailureNotification) << key;
        EXPECT_FALSE(d->OwnerPopup->HideAfterReply) << key << ": the dialog hides it after the confirmation";
        EXPECT_NE(o->transform()->FindDeep("CloseOfferButton"), nullptr) << key;
        DestroyImmediate(o);
    }
    EXPECT_NE(TemplateRegistry::Find(OfferPopups::OpenButton), nullptr);
}

TEST_F(MenuOffersTest, FromTheSecondMissionTheMenuShowsItsOffersOneAfterAnother) {
    // A player who has done the menu's guided steps: offers never show while one of them does.
    for (const char* step : {"Menu_BuyEquip", "Menu_BuyWeapon", "Menu_UpgradeWeapon", "Menu_UnlockWeapon", "Base_UnlockObject",
                             "Base_Research"})
        PreferenceStore::SetInt(std::string("Tutorial_") + step, 1);
    ItemsDatabase::Load();
    // The first visit after the first mission: no offer, even with a current clock.
    LevelManager::GlobalLevelIndex(4);
    Load("MainMenu");
    ASSERT_NE(Clock(), nullptr);
    Clock()->OnTimeUpdate(NetworkTime::TimeType::OnlineTime, 1'800'000'000);
    EXPECT_EQ(WaitForOffer(), nullptr);

    LevelManager::GlobalLevelIndex(5);
    Load("MainMenu");
    SpecialOfferDialog* aid = WaitForOffer();
    ASSERT_NE(aid, nullptr);
    EXPECT_EQ(aid->OwnerPopup->gameObject()->name, "AidKitVideoOffer");
    // The deal waits for a current clock; meanwhile only the first offer shows.
    aid->SendCancel();
    Engine::RunFrames(120);
    EXPECT_EQ(Showing(), nullptr);

    Clock()->OnTimeUpdate(NetworkTime::TimeType::OnlineTime, 1'800'000'000);
    SpecialOfferDialog* deal = WaitForOffer();
    ASSERT_NE(deal, nullptr);
    EXPECT_EQ(deal->OwnerPopup->gameObject()->name, "WeaponDealOffer");
    Engine::Step();
    EXPECT_EQ(deal->TimeView->text, "6:00:00");

    // Not enough gold: the deal stays open; declined, it leaves its open button in the carousel.
    CurrencyManager* gold = CurrencyManager::Instance.Get();
    ASSERT_NE(gold, nullptr);
    ASSERT_LT(gold->GetCount(CurrencyTypes::Gold), OfferPopups::DealGold);
    deal->OwnerPopup->transform()->FindDeep("BuyDealButton")->gameObject()->GetComponent<Button>()->Press();
    Engine::RunFrames(200);
    EXPECT_EQ(Showing(), deal);
    // The shortage popup came up over it; the player closes both.
    auto* shortage = FindObjectOfType<NotEnoughtMoneyPopup>();
    ASSERT_NE(shortage, nullptr);
    shortage->Popup->Hide();
    deal->SendCancel();
    ASSERT_TRUE(Engine::RunUntil([] { return Showing() == nullptr; }, 120));
    auto* carousel = FindObjectOfType<SpecialOfferCarousel>();
    ASSERT_NE(carousel, nullptr);
    ASSERT_TRUE(Engine::RunUntil([&] { return carousel->SelectedOfferButton() != nullptr; }, 200));
    TimeOfferOpenButton* button = carousel->SelectedOfferButton();
    Clock()->OnTimeUpdate(NetworkTime::TimeType::OnlineTime, 1'800'000'000 + 3600);
    Engine::Step();
    EXPECT_EQ(button->TimeView->text, "5:00:00");

    // Reopened with gold enough: the Famas is bought and paid together, and the button goes.
    gold->Add(CurrencyTypes::Gold, 100);
    const int before = gold->GetCount(CurrencyTypes::Gold);
    button->GetButton->Press();
    deal = WaitForOffer();
    ASSERT_NE(deal, nullptr);
    deal->OwnerPopup->transform()->FindDeep("BuyDealButton")->gameObject()->GetComponent<Button>()->Press();
    Engine::RunFrames(300);
    EXPECT_TRUE(ShopDatabase::IsBuyed(OfferPopups::DealWeapon));
    EXPECT_EQ(gold->GetCount(CurrencyTypes::Gold), before - OfferPopups::DealGold);
    EXPECT_EQ(carousel->SelectedOfferButton(), nullptr);
    EXPECT_TRUE(SpecialOffersHub::OpenButtonsList().empty());
    // The store shows the gun bought, ready to equip: nothing left to unlock with blueprints.
    EXPECT_TRUE(ShopDatabase::IsUnlocked(OfferPopups::DealWeapon));
    for (Button* b : FindObjectsOfType<Button>())
        if (b->gameObject()->name == "StoreTabButton") b->onClick.Invoke();
    Engine::RunFrames(30);
    RifleItemView* cell = nullptr;
    for (RifleItemView* v : FindObjectsOfType<RifleItemView>())
        if (v->ShopItem() && v->ShopItem()->Key == OfferPopups::DealWeapon) cell = v;
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->UnlockButton->gameObject()->activeInHierarchy());
    EXPECT_TRUE(cell->EquipButton->gameObject()->activeInHierarchy());
}

TEST_F(MenuOffersTest, TheFirstLevelShowsItsTwoHintsOnceInOrder) {
    // A player past the training stretch: the hints show as the level opens.
    for (const char* seen : {"Tutorial_Training_Targets", "Tutorial_Training_AidKit", "Tutorial_Training_Grenade"})
        PreferenceStore::SetInt(seen, 1);
    Load("Level_1_1");
    auto step = [](const char* id) {
        for (TutorialObject* t : FindObjectsOfType<TutorialObject>(true))
            if (t->ID == id) return t;
        return static_cast<TutorialObject*>(nullptr);
    };
    TutorialObject* aim = step("Level1_Aim");
    TutorialObject* cover = step("Level1_Cover");
    ASSERT_TRUE(aim && cover);
    EXPECT_TRUE(aim->Content->activeInHierarchy());
    EXPECT_FALSE(cover->Content->activeInHierarchy());
    EXPECT_EQ(TutorialsHandler::ActiveTutorialObject(), aim->gameObject());
    auto gotIt = [](TutorialObject* t) { t->Content->transform()->FindDeep("GotItButton")->gameObject()->GetComponent<Button>()->Press(); };
    gotIt(aim);
    EXPECT_FALSE(aim->Content->activeInHierarchy());
    EXPECT_TRUE(cover->Content->activeInHierarchy());
    gotIt(cover);
    EXPECT_FALSE(cover->Content->activeInHierarchy());
    EXPECT_FALSE(TutorialsHandler::IsActive());

    Load("Level_1_1");
    EXPECT_FALSE(step("Level1_Aim")->Content->activeInHierarchy()) << "shown once per install";
    EXPECT_FALSE(TutorialsHandler::IsActive());
}
