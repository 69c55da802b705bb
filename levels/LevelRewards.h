#pragma once
// One reward line: a reward kind, an optional label shown instead of its name, and an amount.
#include <string>

#include "meta/RewardItemSO.h"
#include "platform/Assets.h"

namespace LevelRewards {

struct RewardData {
    AssetRef<RewardItemSO> Item;
    std::string Purpose;
    int Count = 0;

    // {"Item": "<asset path>", "Purpose": "...", "Count": n}; missing fields keep their defaults.
    void Read(const Json& json);
};

}  // namespace LevelRewards
