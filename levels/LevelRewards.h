#pragma once
// One reward line of a level or a location.
#include <string>
#include <vector>

#include "platform/core/Assets.h"

// The reward kinds (currencies and items) live with the reward application.
class RewardItemSO;

namespace LevelRewards {

struct RewardData {
    AssetRef<RewardItemSO> Item;
    // Shown instead of the item's name when not empty.
    std::string Purpose;
    int Count = 0;

    // {"Item": "<asset path>", "Purpose": "", "Count": 100}; absent members keep their values.
    void Read(const Json& json);
};

// A list of reward lines under key; a malformed entry logs one line and is left out.
void ReadList(const Json& json, const char* key, std::vector<RewardData>& out, const std::string& owner);

}  // namespace LevelRewards
