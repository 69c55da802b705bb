/*
 * Covers the currency store and the purchase records, and then the buyers that join the two.
 * Amounts come from start data until a first write, after which the preference store decides;
 * purchases are kept there too, as a count per key. The currency fixture counts update events and
 * collects shortages, while the purchase fixture listens to a static event and has to detach from
 * it. The last test reopens a store on disk to check that a purchase cut off midway leaves neither
 * the payment nor the ownership.
 */
#include <limits>
#include <tuple>
#include <vector>

#include "FrameFixture.h"
#include "frame/currency/BuyCaller.h"
#include "frame/currency/CurrencyAdderPrepared.h"
#include "frame/currency/CurrencyBuyCaller.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/currency/PurchaseManager.h"
#include "frame/player/UserData.h"
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"
#include "support/TempFolder.h"

namespace {
// Gives each test a fresh manager with 300 money and 7 gold, the amounts behind the numbers below.
// Its listeners write into the fixture's own fields.
class CurrencyTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        auto* o = SceneObject::Create("currency");
        manager = o->AddComponent<CurrencyManager>();
        manager->StartData = {{CurrencyTypes::Money, 300}, {CurrencyTypes::Gold, 7}};
        manager->UpdateEvent.AddListener([this] { ++updates; });
        manager->NotEnoughEvent.AddListener(
            [this](int required, int have, CurrencyTypes type) { shortages.emplace_back(required, have, type); });
    }
    // A gun's buyer on the player's record, paying in gold.
    CurrencyBuyCaller* GoldBuyer(int price) {
        auto* o = SceneObject::Create("user");
        auto* user = o->AddComponent<UserData>();
        // The instance is set by hand and given this fixture's manager, so the buyer pays from the
        // balance that the test inspects.
        UserData::Instance = user;
        user->Currency = manager;
        auto* buyer = o->AddComponent<CurrencyBuyCaller>();
        buyer->Key = "Weapon_SVD";
        buyer->Price = {CurrencyTypes::Gold, price};
        return buyer;
    }
    CurrencyManager* manager = nullptr;
    int updates = 0;
    std::vector<std::tuple<int, int, CurrencyTypes>> shortages;
};
}  // namespace

TEST_F(CurrencyTest, StartDataUntilFirstWriteThenStoredValue) {
    EXPECT_EQ(manager->GetCount(CurrencyTypes::Money), 300);
    // A currency without start data and without a stored value counts as 0.
    EXPECT_EQ(manager->GetCount(CurrencyTypes::Energy), 0);
    manager->Add(CurrencyTypes::Money, 50);
    EXPECT_EQ(PreferenceStore::GetInt("currency_Money"), 350);
    // Start data matters only until the first write. 300 + 50 is now stored, so raising the start
    // value to 9000 must leave 350.
    manager->StartData[0].Value = 9000;
    EXPECT_EQ(manager->GetCount(CurrencyTypes::Money), 350);
    manager->Add(CurrencyTypes::Purprint, 2);
    EXPECT_EQ(PreferenceStore::GetInt("currency_Purprint"), 2);
    EXPECT_EQ(updates, 2);
}

TEST_F(CurrencyTest, AddNeverGoesBelowZeroAndNeverWraps) {
    // Taking 500 from 300 stops at 0 and is not refused; TryRemove is the call that refuses.
    manager->Add(CurrencyTypes::Money, -500);
    EXPECT_EQ(manager->GetCount(CurrencyTypes::Money), 0);
    // 7 plus the largest int would already overflow, so the sum has to stop at the limit. The
    // second call checks that it also stays there.
    manager->Add(CurrencyTypes::Gold, std::numeric_limits<int>::max());
    manager->Add(CurrencyTypes::Gold, std::numeric_limits<int>::max());
    EXPECT_EQ(manager->GetCount(CurrencyTypes::Gold), std::numeric_limits<int>::max());
}

TEST_F(CurrencyTest, TryRemoveShortRaisesRequiredHaveTypeAndWritesNothing) {
    EXPECT_FALSE(manager->TryRemove(CurrencyTypes::Gold, 10));
    ASSERT_EQ(shortages.size(), 1u);
    EXPECT_EQ(shortages[0], std::make_tuple(10, 7, CurrencyTypes::Gold));
    // The gold is still start data at this point. A refused removal must not even store the
    // unchanged 7, so the key stays absent.
    EXPECT_FALSE(PreferenceStore::HasKey("currency_Gold"));
    EXPECT_EQ(updates, 0);

    // Removing exactly what is held is allowed and leaves 0; only a larger amount counts as a
    // shortage.
    EXPECT_TRUE(manager->TryRemove(CurrencyTypes::Gold, 7));
    EXPECT_EQ(manager->GetCount(CurrencyTypes::Gold), 0);
    EXPECT_EQ(updates, 1);
}

TEST_F(CurrencyTest, CurrencyDataLookupFallsBackToEmptyEntry) {
    // The table lists gold alone, so asking for money has to fall back to an empty entry with a
    // maximum of 0 and no buying.
    Resources::AddInMemory("Test/Currencies",
                           R"({"$type":"CurrencyDataSO","Items":[{"CurrencyType":"Gold","CanBuy":true,"Max":99}]})");
    manager->CurrencyData = AssetRef<CurrencyDataSO>("Test/Currencies");
    EXPECT_EQ(manager->GetCountMax(CurrencyTypes::Gold), 99);
    EXPECT_TRUE(manager->GetCurrencyData(CurrencyTypes::Gold).CanBuy);
    EXPECT_EQ(manager->GetCountMax(CurrencyTypes::Money), 0);
    EXPECT_FALSE(manager->GetCurrencyData(CurrencyTypes::Money).CanBuy);
}

TEST_F(CurrencyTest, FirstLiveManagerIsInstance) {
    EXPECT_EQ(CurrencyManager::Instance.Get(), manager);
    auto* second = SceneObject::Create("second")->AddComponent<CurrencyManager>();
    EXPECT_EQ(CurrencyManager::Instance.Get(), manager);
    // The object is destroyed at once, so the instance is free when the third manager arrives. The
    // second is still alive but does not move up; the next one created takes the place.
    DestroyImmediate(manager->gameObject());
    auto* third = SceneObject::Create("third")->AddComponent<CurrencyManager>();
    EXPECT_EQ(CurrencyManager::Instance.Get(), third);
    (void)second;
}

TEST_F(CurrencyTest, PaidBuyerPaysFirstAndOwnsOnlyOnSuccess) {
    auto* buyer = GoldBuyer(10);
    int bought = 0, failed = 0;
    buyer->BuyEvent.AddListener([&] { ++bought; });
    buyer->FailEvent.AddListener([&] { ++failed; });

    // 7 gold against a price of 10: the buyer reports the failure, the manager reports the
    // shortage, and nothing becomes owned.
    buyer->Buy();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(shortages.size(), 1u);
    EXPECT_FALSE(PurchaseManager::IsPurchased("Weapon_SVD"));

    // 7 + 5 = 12 covers the price and leaves 2.
    manager->Add(CurrencyTypes::Gold, 5);
    buyer->Buy();
    EXPECT_EQ(bought, 1);
    EXPECT_TRUE(PurchaseManager::IsPurchased("Weapon_SVD"));
    EXPECT_EQ(manager->GetCount(CurrencyTypes::Gold), 2);

    // A second purchase of the owned key pays nothing, writes nothing and raises nothing.
    manager->Add(CurrencyTypes::Gold, 20);
    // Comparing the write count catches a repeated write of the same values, which reading the
    // balance and the record would not show.
    const int writes = PreferenceStore::WriteCount();
    {
        LogCapture log;
        buyer->Buy();
        EXPECT_EQ(log.Count("Weapon_SVD is already owned: nothing was paid"), 1);
    }
    EXPECT_EQ(PreferenceStore::WriteCount(), writes);
    EXPECT_EQ(manager->GetCount(CurrencyTypes::Gold), 22);
    EXPECT_EQ(PreferenceStore::GetInt("Purchase_Weapon_SVD"), 1);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(failed, 1);

    auto* bundle = buyer->gameObject()->AddComponent<CurrencyAdderPrepared>();
    bundle->Items = {{CurrencyTypes::Money, 10}, {CurrencyTypes::Blueprint, 3}};
    // The bundle raises one update for each of its two entries, not one for the whole set.
    // Counting from here leaves out the updates of the purchases above.
    const int before = updates;
    bundle->Add();
    EXPECT_EQ(manager->GetCount(CurrencyTypes::Money), 310);
    EXPECT_EQ(manager->GetCount(CurrencyTypes::Blueprint), 3);
    EXPECT_EQ(updates - before, 2);
}

namespace {
class PurchaseTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // The event is static and outlives the fixture, while the listener holds a pointer to it.
        // The token is kept so that TearDown can detach the listener before the fixture is gone.
        token = PurchaseManager::PurchaseEvent.AddListener(
            [this](const std::string& key, bool owned) { events.emplace_back(key, owned); });
    }
    void TearDown() override {
        PurchaseManager::PurchaseEvent.RemoveListener(token);
        FrameFixture::TearDown();
    }
    ListenerToken token = 0;
    std::vector<std::pair<std::string, bool>> events;
};
}  // namespace

TEST_F(PurchaseTest, OwnedOnlyWhileCountIsExactlyOne) {
    // Without a count, a purchase sets the record to 1, so repeating it does not add up. The event
    // is still raised both times.
    PurchaseManager::Purchase("k");
    PurchaseManager::Purchase("k");
    EXPECT_TRUE(PurchaseManager::IsPurchased("k"));
    EXPECT_EQ(PreferenceStore::GetInt("Purchase_k"), 1);
    EXPECT_EQ(events.size(), 2u);

    // With a count, the amount is added: 1 + 1 = 2. The key then no longer reads as owned,
    // although the event still reports true.
    PurchaseManager::Purchase("k", 1);
    EXPECT_EQ(PurchaseManager::GetPurchasedCount("k"), 2);
    EXPECT_FALSE(PurchaseManager::IsPurchased("k"));
    EXPECT_EQ(events.back(), std::make_pair(std::string("k"), true));

    // Cancel stores a 0 and keeps the key, while Delete below removes the key itself. Both read as
    // a count of 0 afterwards.
    PurchaseManager::Cancel("k");
    EXPECT_FALSE(PurchaseManager::IsPurchased("k"));
    EXPECT_TRUE(PreferenceStore::HasKey("Purchase_k"));
    EXPECT_EQ(PurchaseManager::GetPurchasedCount("k"), 0);

    PurchaseManager::Delete("k");
    EXPECT_FALSE(PreferenceStore::HasKey("Purchase_k"));
    EXPECT_EQ(events.back(), std::make_pair(std::string("k"), false));
    // Two plain purchases, one with a count, one cancel and one delete make five events.
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(PurchaseTest, EmptyKeyIsRefusedWithoutWriteOrEvent) {
    LogCapture log;
    // Both forms are tried, with and without a count, and each logs its own refusal.
    PurchaseManager::Purchase("");
    PurchaseManager::Purchase("", 3);
    EXPECT_EQ(log.Count("Key is null"), 2);
    EXPECT_FALSE(PreferenceStore::HasKey("Purchase_"));
    EXPECT_TRUE(events.empty());
}

TEST_F(PurchaseTest, UnpaidBuyCallerOwnsAndDeletes) {
    auto* buyer = SceneObject::Create("buyer")->AddComponent<BuyCaller>();
    buyer->Key = "Base_Lab";
    int bought = 0;
    buyer->BuyEvent.AddListener([&] { ++bought; });
    buyer->Buy();
    EXPECT_TRUE(PurchaseManager::IsPurchased("Base_Lab"));
    // Adds 2 to the 1 already recorded, giving 3.
    buyer->Buy(2);
    EXPECT_EQ(PurchaseManager::GetPurchasedCount("Base_Lab"), 3);
    buyer->DeleteBuy();
    EXPECT_FALSE(PreferenceStore::HasKey("Purchase_Base_Lab"));
    // The two purchases each raised the event; deleting raised none.
    EXPECT_EQ(bought, 2);
}

TEST_F(CurrencyTest, AKillBetweenThePriceAndTheOwnershipLeavesNeither) {
    TempFolder folder;
    // A store on disk is needed here, because closing and reopening it must show what really
    // reached the file.
    ASSERT_TRUE(PreferenceStore::Open(folder / PreferenceStore::FileName));
    auto* buyer = GoldBuyer(5);
    manager->Add(CurrencyTypes::Gold, 3);  // 10 held
    // The process dies right after the first write of the purchase.
    PreferenceStore::FailAfterWrites(1);
    buyer->Buy();
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(folder / PreferenceStore::FileName));
    // The first write of a purchase must not survive alone: that would leave 5 gold and no gun, or
    // a gun that was not paid for. After reopening, the balance is still 7 + 3 = 10.
    EXPECT_EQ(manager->GetCount(CurrencyTypes::Gold), 10);
    EXPECT_FALSE(PurchaseManager::IsPurchased("Weapon_SVD"));
    // Without a crash both land.
    buyer->Buy();
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(folder / PreferenceStore::FileName));
    EXPECT_EQ(manager->GetCount(CurrencyTypes::Gold), 5);
    EXPECT_TRUE(PurchaseManager::IsPurchased("Weapon_SVD"));
    // Returns to the in-memory store before the temporary folder goes away at the end of this
    // scope.
    PreferenceStore::OpenInMemory();
}
