#pragma once
// Pays one reward line into the player's data.
#include "levels/LevelRewards.h"
#include "meta/rewards/RewardItemSO.h"

class RewardDataApplyer {
public:
    // Currencies "金" (gold) and "Money" by exact name; items whose name holds "UsageItem_" by count.
    // Anything else is shown but not paid. Returns whether something was paid.
    static bool ApplyReward(const LevelRewards::RewardData& rewardData);
    // Whether a line of this item can be paid at all (the start-up content check asks).
    static bool IsPayable(const RewardItemSO& item);
};
