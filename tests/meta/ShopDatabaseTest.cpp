/*
 * Checks the shop list and the unlocked, hidden and bought state of its entries. ShopDatabase
 * combines an entry's own fields with flags in the preference store, so the tests set up one or
 * both and compare the answer. Entries missing from the shipped list are built from JSON by
 * AddEntry and appended to the loaded list, where lookups by key find them. Ownership is checked
 * both with and without a PurchaseManager in the scene.
 */
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include "frame/currency/PurchaseManager.h"
#include "meta/shop/RifleShopItemSO.h"
#include "meta/shop/ShopDatabase.h"
#include "meta/shop/ShopItemUnhider.h"
#include "meta/shop/ShopItemUnlocker.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace {
class ShopDatabaseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
    }
    void TearDown() override { EngineTest::TearDown(); }
    // An entry added to the loaded list for one test.
    ShopItemSO* AddEntry(const std::string& key, const std::string& fields) {
        // The extra fields are pasted in right after the key, so they must be empty or begin with
        // a comma. For "Secret" with , "Hidden": true the object becomes {"$type": "ShopItemSO",
        // "Key": "Secret", "Hidden": true}.
        Resources::AddInMemory("Test/Shop/" + key, R"({"$type": "ShopItemSO", "Key": ")" + key + "\"" + fields + "}");
        auto* item = Resources::Load<ShopItemSO>("Test/Shop/" + key);
        ShopDatabase::Get()->Items.emplace_back(item);
        return item;
    }
};
}  // namespace

TEST_F(ShopDatabaseTest, ShippedListHoldsTheCatalogueItemsInOrderWithTheirKinds) {
    ShopListSO* list = ShopDatabase::Get();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> keys;
    // The keys are copied as strings, so they can still be compared after the assets are unloaded
    // further down.
    for (auto& i : list->Items) keys.push_back(i->Key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Weapon_UMP", "Weapon_SPAS", "Weapon_SVD", "Weapon_Grenade", "Weapon_AID",
                                              "Weapon_MP5", "Famas", "Outfit_Helmet", "Outfit_Vest", "Outfit_Pants",
                                              "Outfit_Boots", "Weapon_DualPistols", "Weapon_RPG"}));
    ShopItemSO* svd = nullptr;
    ASSERT_TRUE(ShopDatabase::GetFromKey("Weapon_SVD", svd));
    // The casts check which class the loader built for an entry: the SVD is a rifle item, while
    // the grenade is a weapon item but not a rifle.
    EXPECT_NE(dynamic_cast<RifleShopItemSO*>(svd), nullptr);
    EXPECT_EQ(svd->Price.Value, 3000);
    EXPECT_EQ(svd->UnlockCurrency.Type, CurrencyTypes::Blueprint);
    ShopItemSO* grenade = nullptr;
    ASSERT_TRUE(ShopDatabase::GetFromKey("Weapon_Grenade", grenade));
    EXPECT_EQ(dynamic_cast<RifleShopItemSO*>(grenade), nullptr);
    EXPECT_NE(dynamic_cast<WeaponShopItemSO*>(grenade), nullptr);
    EXPECT_EQ(static_cast<WeaponShopItemSO*>(grenade)->WeaponData.path, "Items/Weapon_Grenade");

    // Starts out non-null on purpose: a failed lookup must set the result to null and not leave
    // the old entry in it.
    ShopItemSO* none = svd;
    EXPECT_FALSE(ShopDatabase::GetFromKey("Nope", none));
    EXPECT_EQ(none, nullptr);

    // The kept list is loaded again once it is gone.
    Resources::UnloadAll();
    ASSERT_NE(ShopDatabase::Get(), nullptr);
    EXPECT_EQ(ShopDatabase::Get()->Items.size(), keys.size());
}

// The rows fix the order of the rules. AlwaysUnlocked beats AlwaysLocked, AlwaysLocked beats a
// stored 1, and a stored 1 opens an entry with an unlock price of 30. With nothing stored, a price
// of 0 counts as unlocked and a price of 30 does not.
TEST_F(ShopDatabaseTest, UnlockedPrecedence) {
    struct Case {
        const char* key;
        const char* fields;
        int stored;  // -1: nothing stored
        bool unlocked;
    };
    const Case cases[] = {
        {"Free", R"(, "UnlockCurrency": {"Type": "Blueprint", "Value": 0})", -1, true},
        {"Costly", R"(, "UnlockCurrency": {"Type": "Blueprint", "Value": 30})", -1, false},
        {"CostlyOpened", R"(, "UnlockCurrency": {"Type": "Blueprint", "Value": 30})", 1, true},
        {"CostlyZero", R"(, "UnlockCurrency": {"Type": "Blueprint", "Value": 30})", 0, false},
        {"Locked", R"(, "AlwaysLocked": true, "UnlockCurrency": {"Value": 30})", 1, false},
        {"LockedFree", R"(, "AlwaysLocked": true)", -1, false},
        {"Both", R"(, "AlwaysLocked": true, "AlwaysUnlocked": true, "UnlockCurrency": {"Value": 30})", -1, true},
    };
    for (const Case& c : cases) {
        AddEntry(c.key, c.fields);
        // For -1 the key is left absent, which keeps the Costly row apart from CostlyZero, where a
        // 0 is really stored.
        if (c.stored >= 0) PreferenceStore::SetInt(std::string(c.key) + "_unlocked", c.stored);
        EXPECT_EQ(ShopDatabase::IsUnlocked(c.key), c.unlocked) << c.key;
    }
    // Unknown keys read the stored flag only.
    EXPECT_FALSE(ShopDatabase::IsUnlocked("Unknown"));
    // Setting the flag needs no entry in the list; it is stored under the key plus "_unlocked".
    ShopDatabase::SetUnlocked("Unknown", true);
    EXPECT_EQ(PreferenceStore::GetInt("Unknown_unlocked"), 1);
    EXPECT_TRUE(ShopDatabase::IsUnlocked("Unknown"));

    // Costly had nothing stored in the table above, so both answers below come from what the
    // unlocker writes.
    ShopItemUnlocker unlocker;
    unlocker.Key = "Costly";
    unlocker.SetUnlocked(true);
    EXPECT_TRUE(ShopDatabase::IsUnlocked("Costly"));
    unlocker.SetUnlocked(false);
    EXPECT_FALSE(ShopDatabase::IsUnlocked("Costly"));
}

TEST_F(ShopDatabaseTest, HiddenOnlyForEntriesThatMayHideAndForUnknownKeys) {
    AddEntry("Plain", "");
    AddEntry("Secret", R"(, "Hidden": true)");
    // A stored flag cannot hide an entry that lacks the Hidden field.
    PreferenceStore::SetInt("Plain_hidden", 1);
    EXPECT_FALSE(ShopDatabase::IsHidden("Plain"));
    // Nothing is stored for Secret yet, so an entry that may hide starts hidden until a 0 is
    // written for it.
    EXPECT_TRUE(ShopDatabase::IsHidden("Secret"));
    EXPECT_TRUE(ShopDatabase::IsHidden("Unknown"));
    ShopItemUnhider unhider;
    unhider.Key = "Secret";
    unhider.SetHidden(false);
    EXPECT_EQ(PreferenceStore::GetInt("Secret_hidden"), 0);
    EXPECT_FALSE(ShopDatabase::IsHidden("Secret"));
    unhider.SetHidden(true);
    EXPECT_TRUE(ShopDatabase::IsHidden("Secret"));
}

TEST_F(ShopDatabaseTest, BoughtStateGoesThroughTheOwnedKeysRegistry) {
    EXPECT_TRUE(ShopDatabase::IsBuyed("Weapon_UMP")) << "always bought, nothing stored";
    // Asking must not write a purchase record as a side effect.
    EXPECT_FALSE(PreferenceStore::HasKey("Purchase_Weapon_UMP"));
    EXPECT_FALSE(ShopDatabase::IsBuyed("Weapon_SVD"));

    // Gives SetBuyed a registry to go through; the next test covers the case without one.
    SceneObject::Create("Purchases")->AddComponent<PurchaseManager>();
    ShopDatabase::SetBuyed("Weapon_SVD", true);
    EXPECT_TRUE(ShopDatabase::IsBuyed("Weapon_SVD"));
    ShopDatabase::SetBuyed("Weapon_SVD", false);
    // Taking a purchase back stores 0 and keeps the key, so its presence is checked apart from its
    // value.
    EXPECT_TRUE(PreferenceStore::HasKey("Purchase_Weapon_SVD"));
    EXPECT_EQ(PreferenceStore::GetInt("Purchase_Weapon_SVD"), 0);
    EXPECT_FALSE(ShopDatabase::IsBuyed("Weapon_SVD"));
}

TEST_F(ShopDatabaseTest, BuyingWithoutARegistryObjectStillRecordsTheOwnership) {
    // Buyers pay before they record; dropping the record here would lose what was paid for.
    ASSERT_FALSE(PurchaseManager::Instance);
    // Must exist before the call so that it catches the warning.
    LogCapture log;
    ShopDatabase::SetBuyed("Weapon_SPAS", true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PurchaseManager is null"));
    EXPECT_TRUE(ShopDatabase::IsBuyed("Weapon_SPAS"));
}

TEST_F(ShopDatabaseTest, EntryStateHelpersAndUpdateEvent) {
    ShopItemSO* spas = nullptr;
    ASSERT_TRUE(ShopDatabase::GetFromKey("Weapon_SPAS", spas));
    EXPECT_FALSE(spas->IsUnlocked());
    spas->SetUnlocked(true);
    EXPECT_TRUE(spas->IsUnlocked());
    EXPECT_FALSE(spas->IsHidden());
    int updates = 0;
    // Added after SetUnlocked, so the count covers UpdateData alone.
    auto token = spas->UpdateEvent.AddListener([&] { ++updates; });
    spas->UpdateData();
    EXPECT_EQ(updates, 1);
    // The listener refers to a local counter while the entry belongs to the shared list, so it is
    // removed before the counter goes out of scope.
    spas->UpdateEvent.RemoveListener(token);
}
