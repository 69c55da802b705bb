#pragma once
// Achievements held in memory for a test, each added by name, and the two currencies they pay.
#include <string>

#include "platform/core/Assets.h"
#include "support/EngineFixture.h"

class AchievementsFixture : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Resources::UnloadAll();
    }
    // "Test/Rewards/Money" and "Test/Rewards/Gold".
    static void AddCurrencies() {
        Resources::AddInMemory("Test/Rewards/Money", R"({"$type":"CurrencyRewardItemSO","Name":"Money","IsCurrency":true})");
        Resources::AddInMemory("Test/Rewards/Gold", R"({"$type":"CurrencyRewardItemSO","Name":"金","IsCurrency":true,"CurrencyType":"Gold"})");
    }
    // "Test/Achievements/<name>": opens at `value` of the statistic `key` and pays `rewards` (reward lines).
    static void Add(const std::string& name, const std::string& key, int value, const std::string& rewards) {
        Resources::AddInMemory("Test/Achievements/" + name,
                               R"({"$type":"AchievementDataSO","Key":")" + key + R"(","ValueForOpen":)" +
                                   std::to_string(value) + R"(,"Description":")" + name + R"(","Rewards":)" + rewards + "}");
    }
};
