#include "levels/LevelRewards.h"

namespace LevelRewards {

void RewardData::Read(const Json& json) {
    JsonRead::Field(json, "Item", Item);
    JsonRead::Field(json, "Purpose", Purpose);
    JsonRead::Field(json, "Count", Count);
}

}  // namespace LevelRewards
