#pragma once
// Pays one reward line into the player's data.
#include "levels/LevelRewards.h"
#include "meta/rewards/RewardItemSO.h"

class RewardDataApplyer {
public:
    // Currencies "金" (gold) and "Money" by exact name; items whose name holds "UsageItem_" by count.
    // Anything else is shown but not paid. Returns whether something was paid.
    static bool ApplyReward(const LevelRewards::RewardData& rewardData);
    // Whether ApplyReward pays this line: an item of a kind it pays and a count above 0. A line that
    // fails here in the content is a content fault (a claim would pay nothing for it).
    static bool CanApply(const LevelRewards::RewardData& rewardData);
};
