/*
 * Checks how an upgradeable parameter picks a level from its table, sums power and reads itself
 * from JSON, and how an upgrade list finds its stored entry. Tests of the table start from
 * ThreeLevels() and set Index by hand, even out of range, to separate reads that clamp from reads
 * that log an error and give zero.
 */
#include "FrameFixture.h"
#include "frame/items/UpgradeList.h"
#include "frame/items/UpgradeableParameter.h"

namespace {
UpgradeableParameter ThreeLevels() {
    UpgradeableParameter p;
    p.PPKey = "准度";
    p.ValueType = UpgradeableParameter::ValueTypes::Float;
    p.Items.resize(3);
    const int powers[] = {5, 3, 2};
    for (int i = 0; i < 3; ++i) {
        auto& item = p.Items[static_cast<size_t>(i)];
        item.ValueI = 10 * (i + 1);
        item.ValueF = 0.5f + 0.1f * static_cast<float>(i);
        item.ValueS = fmt::format("L{0}", i);
        item.Price = 100 * i;
        item.PriceGold = i;
        item.Power = powers[i];
    }
    return p;
}
}  // namespace

using ParameterTest = FrameFixture;

TEST_F(ParameterTest, TopLevelRefusesUpgradeAndClampsPreviews) {
    auto p = ThreeLevels();
    p.Index = 2;
    EXPECT_FALSE(p.CanUpgrade());
    EXPECT_FALSE(p.Upgrade());
    EXPECT_EQ(p.Index, 2);
    EXPECT_EQ(p.GetNextIndex(), 2);
    // The argument is an offset from Index. There is no level 3, so +1 stays on level 2 and the
    // preview equals the current value.
    EXPECT_FLOAT_EQ(p.GetValueF(1), p.GetValueF(0));
    EXPECT_EQ(p.GetNextUpgrade().Price, 200);

    p.Index = 0;
    EXPECT_FALSE(p.DegradeTION());
    EXPECT_EQ(p.GetValueI(-1), 10);
    EXPECT_EQ(p.GetValueS(1), "L1");
    EXPECT_TRUE(p.Upgrade());
    EXPECT_TRUE(p.Upgrade());
    EXPECT_TRUE(p.DegradeTION());
    EXPECT_EQ(p.Index, 1);
    // The base value is the first level's, although Index is 1 by now.
    EXPECT_EQ(p.GetBaseValueI(), 10);
}

TEST_F(ParameterTest, PowerSumsReachedLevels) {
    auto p = ThreeLevels();
    p.Index = 1;
    // Levels 0 and 1 are reached: 5 + 3.
    EXPECT_EQ(p.GetPower(), 8);
    EXPECT_EQ(p.GetMaxPower(), 10);
    // An index beyond the table counts as its top: 5 + 3 + 2.
    p.Index = 9;
    EXPECT_EQ(p.GetPower(), 10);
    UpgradeableParameter empty;
    EXPECT_EQ(empty.GetPower(), 0);
    EXPECT_EQ(empty.GetMaxPower(), 0);
}

TEST_F(ParameterTest, OutOfRangeReadsAreLoggedNotUndefined) {
    auto p = ThreeLevels();
    LogCapture log;
    p.Index = 5;  // a stored level beyond a shortened table
    EXPECT_EQ(p.GetValue<int>(), 0);
    EXPECT_EQ(p.GetValue<float>(-1), 0.0f);
    // Here the argument is the level itself, not an offset from Index, so level 2 answers although
    // Index is 5.
    EXPECT_EQ(p.GetValue<int>(2), 30);
    // Level 1 exists; the zero comes from the type asked for.
    EXPECT_EQ(p.GetValue<double>(1), 0.0);
    UpgradeableParameter empty;
    EXPECT_EQ(empty.GetValueI(), 0);
    EXPECT_EQ(empty.GetNextUpgrade().Price, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

TEST_F(ParameterTest, ReadsAuthoredJson) {
    UpgradeableParameter p;
    ASSERT_TRUE(p.Read(Json::parse(R"({"PPKey":"量","ValueType":"Int","Items":[{"ValueI":30,"Power":4,
        "Prices":[{"Type":"Gold","Value":3}]},{"ValueI":35,"Price":500}]})")));
    EXPECT_EQ(p.PPKey, "量");
    ASSERT_EQ(p.Items.size(), 2u);
    EXPECT_EQ(p.Items[0].Prices[0].Type, CurrencyTypes::Gold);
    EXPECT_EQ(p.GetValueI(1), 35);
    // Text where a number belongs fails the read. The refused document has one item, so a size
    // that stays 2 means the old items were kept.
    EXPECT_FALSE(p.Read(Json::parse(R"({"Items":[{"ValueI":"many"}]})")));
    EXPECT_EQ(p.Items.size(), 2u) << "a bad read changes nothing";
}

TEST_F(ParameterTest, UpgradeListDefaultsToSecondEntry) {
    Resources::AddInMemory("Test/HealthUpgrades",
                           R"({"$type":"UpgradeList","UpgradeName":"HP_Level","Upgrades":[{"Price":0,"Value":100},{"Price":50,"Value":150}]})");
    auto* list = Resources::Load<UpgradeList>("Test/HealthUpgrades");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetStoredUpgrade(), nullptr);
    // Nothing is stored under HP_Level yet, so the entry at index 1 is used.
    EXPECT_FLOAT_EQ(list->GetStoredUpgrade()->Value, 150);
    PreferenceStore::SetInt("HP_Level", 0);
    EXPECT_FLOAT_EQ(list->GetStoredUpgrade()->Value, 100);
    PreferenceStore::SetInt("HP_Level", 4);
    // An index past the two entries gives null, not the nearest entry, so callers have to check.
    EXPECT_EQ(list->GetStoredUpgrade(), nullptr);
}
