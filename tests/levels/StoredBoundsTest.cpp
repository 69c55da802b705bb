// Values read back from the store are brought into range before the game computes with them.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "LevelsFixture.h"
#include "content/scenes/FrameSingletons.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/currency/PurchaseManager.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/player/UserData.h"
#include "frame/player/UserStatsData.h"
#include "levels/LevelManager.h"
#include "levels/MissionController.h"
#include "levels/MissionSO.h"

namespace {
class StoredBoundsTest : public LevelsFixture {
protected:
    void SetUp() override {
        LevelsFixture::SetUp();
        // The singletons have to be in place before the checks, which reach the currency and the
        // stats through UserData::Instance.
        PlaceFrameSingletons();
        mission = Resources::Load<MissionSO>("Missions/Mission_1");
        ASSERT_NE(mission, nullptr);
        MissionController::Selected = mission;
    }
    void TearDown() override {
        // Selected is static and outlives the test, so it is cleared before the base class takes
        // down the rest.
        MissionController::Selected.Reset();
        LevelsFixture::TearDown();
    }
public:
    // Public because the check lambdas call it through a StoredBoundsTest reference, and a test
    // class derived from this one may not use protected members that way. It wins one level with a
    // manager made for that call.
    void Win() {
        auto* manager = SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
        manager->LevelEnd(true);
        Destroy(manager->gameObject());
    }
    MissionSO* mission = nullptr;
};
}  // namespace

TEST_F(StoredBoundsTest, OutOfRangeValuesAreClampedWithAWarningNamingTheKey) {
    struct Case {
        const char* key;
        int stored;
        std::function<void(StoredBoundsTest&)> check;
    } cases[] = {
        // A negative global index would keep the menu locked for ever.
        {"LevelIndex", -5,
         [](StoredBoundsTest&) {
             EXPECT_EQ(LevelManager::GlobalLevelIndex(), 0);
         }},
        {"LevelIndex", INT_MAX,
         [](StoredBoundsTest& t) {
             t.Win();
             // One more win would overflow an int, so the index has to stay at its maximum.
             EXPECT_EQ(LevelManager::GlobalLevelIndex(), INT_MAX);
         }},
        {"Mission_1_counter", INT_MAX,
         [](StoredBoundsTest& t) {
             t.Win();
             EXPECT_EQ(t.mission->LevelCounter(), INT_MAX);
             // The full counter must not hold up the mission: the level pointer still moves from 0
             // to 1.
             EXPECT_EQ(t.mission->LevelIndex(), 1);
         }},
        // The pointer below its list: the win is counted for the first level.
        {"Mission_1", -5,
         [](StoredBoundsTest& t) {
             // The stored -5 is taken as 0, so the win completes level 0 and moves the pointer to
             // 1.
             t.Win();
             EXPECT_EQ(t.mission->LevelIndex(), 1);
             EXPECT_TRUE(t.mission->IsLevelComplete(0));
         }},
        {"currency_Money", -20,
         [](StoredBoundsTest&) {
             CurrencyManager* currency = UserData::Instance->Currency.Get();
             EXPECT_EQ(currency->GetCount(CurrencyTypes::Money), 0);
             currency->Add(CurrencyTypes::Money, 5);
             // The sum starts from the corrected 0 and gives 5; added to the raw value it would
             // give -15.
             EXPECT_EQ(currency->GetCount(CurrencyTypes::Money), 5);
         }},
        {"currency_Gold", INT_MAX,
         [](StoredBoundsTest&) {
             CurrencyManager* currency = UserData::Instance->Currency.Get();
             // Adding the maximum to the maximum must stop at the maximum and not wrap round to a
             // negative balance.
             currency->Add(CurrencyTypes::Gold, INT_MAX);
             EXPECT_EQ(currency->GetCount(CurrencyTypes::Gold), INT_MAX);
         }},
        {"Weapon_Grenade_count", -3,
         [](StoredBoundsTest&) {
             EXPECT_EQ(PlayerEquipmentData::GetItemCount("Weapon_Grenade"), 0);
             EXPECT_FALSE(PlayerEquipmentData::TryUseItem("Weapon_Grenade", 1));
         }},
        {"UserExpirience", -50,
         [](StoredBoundsTest&) {
             EXPECT_EQ(UserData::Instance->Stats->Expirience(), 0);
             EXPECT_EQ(UserData::Instance->Stats->Level(), 0);
         }},
        {"Purchase_Weapon_SVD", -1, [](StoredBoundsTest&) { EXPECT_EQ(PurchaseManager::GetPurchasedCount("Weapon_SVD"), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Wipes what the previous case stored, since several cases share a key and a win writes
        // more keys of its own.
        PreferenceStore::DeleteAll();
        PreferenceStore::SetInt(c.key, c.stored);
        // Opened after the value is stored and before it is read, so a warning found in it comes
        // from the check.
        LogCapture log;
        c.check(*this);
        // The INT_MAX cases are within the range of an int and test the adding instead, so no
        // warning is asked of them.
        if (c.stored < 0) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("Stored \"") + c.key + "\" = " + std::to_string(c.stored)));
        }
    }
}

TEST_F(StoredBoundsTest, AWrongTypeIsNamedAndTheValueLeftStored) {
    PreferenceStore::SetString("currency_Money", "905");
    LogCapture log;
    // The text would parse as 905, but it is not converted: the reader gets the start value.
    EXPECT_EQ(UserData::Instance->Currency->GetCount(CurrencyTypes::Money), 500);  // the start value
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"currency_Money\" is stored as text, not int"));
    // Reading must not write the start value over the text, or the player's stored entry would be
    // lost.
    EXPECT_EQ(PreferenceStore::GetString("currency_Money"), "905");
}
