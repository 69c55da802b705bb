/*
 * Checks what RewardDataApplyer and CurrencyReward pay out, measured as changes in the Money and
 * Gold balances and in the stock of UsageItem_AIDKit. SetUp registers the reward assets in memory,
 * places the frame singletons and then takes the wallet from UserData. The table test turns each
 * row into a reward line, applies it and compares all three totals, so a reward that lands in the
 * wrong place fails even when the return value is right.
 */
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include "content/scenes/FrameSingletons.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/player/UserData.h"
#include "meta/rewards/CurrencyReward.h"
#include "meta/rewards/RewardDataApplyer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace {
class RewardApplyTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::AddInMemory("Test/Rewards/Money", R"({"$type":"CurrencyRewardItemSO","Name":"Money","IsCurrency":true})");
        Resources::AddInMemory("Test/Rewards/Gold", R"({"$type":"CurrencyRewardItemSO","Name":"金","IsCurrency":true,"CurrencyType":"Gold"})");
        Resources::AddInMemory("Test/Rewards/Odd", R"({"$type":"CurrencyRewardItemSO","Name":"Gold","IsCurrency":true,"CurrencyType":"Gold"})");
        Resources::AddInMemory("Test/Rewards/Aid", R"({"$type":"RewardItemSO","Name":"UsageItem_AIDKit"})");
        Resources::AddInMemory("Test/Rewards/Rifle", R"({"$type":"RewardItemSO","Name":"Weapon_MP5"})");
        // Has to run before the next line, which reads the wallet through UserData::Instance.
        PlaceFrameSingletons();
        currency = UserData::Instance->Currency.Get();
        ASSERT_NE(currency, nullptr);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Resources::UnloadAll();
    }
    // The item is given as a path, so a line can also point at an asset that was not registered,
    // as the Missing row does.
    static LevelRewards::RewardData Line(const char* item, int count) {
        LevelRewards::RewardData d;
        d.Item = AssetRef<RewardItemSO>(item);
        d.Count = count;
        return d;
    }
    CurrencyManager* currency = nullptr;
};
}  // namespace

TEST_F(RewardApplyTest, PaysByExactNameOnly) {
    const int money = currency->GetCount(CurrencyTypes::Money);
    const int gold = currency->GetCount(CurrencyTypes::Gold);
    const int aid = PlayerEquipmentData::GetItemCount("UsageItem_AIDKit");

    struct Case {
        const char* item;
        int count;
        bool paid;
        // Changes expected from this row alone, not totals.
        int money, gold, aid;
    } cases[] = {
        {"Test/Rewards/Money", 500, true, 500, 0, 0},
        {"Test/Rewards/Gold", 7, true, 0, 7, 0},
        {"Test/Rewards/Odd", 9, false, 0, 0, 0},  // a Gold-typed currency not named "金"
        {"Test/Rewards/Aid", 2, true, 0, 0, 2},
        {"Test/Rewards/Rifle", 1, false, 0, 0, 0},
        {"Test/Rewards/Missing", 1, false, 0, 0, 0},
    };
    // Running totals on top of the starting values. After the Gold row g is gold + 7, and the Odd
    // row must leave it there although it carries a count of 9.
    int m = money, g = gold, a = aid;
    for (const Case& c : cases) {
        EXPECT_EQ(RewardDataApplyer::ApplyReward(Line(c.item, c.count)), c.paid) << c.item;
        m += c.money;
        g += c.gold;
        a += c.aid;
        EXPECT_EQ(currency->GetCount(CurrencyTypes::Money), m) << c.item;
        EXPECT_EQ(currency->GetCount(CurrencyTypes::Gold), g) << c.item;
        EXPECT_EQ(PlayerEquipmentData::GetItemCount("UsageItem_AIDKit"), a) << c.item;
    }
    EXPECT_EQ(PreferenceStore::GetInt("UsageItem_AIDKit_count", 0), a);
}

TEST_F(RewardApplyTest, CurrencyRewardPaysItsFixedAmount) {
    const int gold = currency->GetCount(CurrencyTypes::Gold);
    // No field is set on the component, so the 100 Gold comes from its own defaults.
    auto* r = SceneObject::Create("Video")->AddComponent<CurrencyReward>();
    r->OnReward();
    EXPECT_EQ(currency->GetCount(CurrencyTypes::Gold), gold + 100);
}
