/*
 * Reads reward lines from JSON, one by one or as a list that skips entries which are not objects.
 */
#include "levels/LevelRewards.h"

#include "meta/rewards/RewardItemSO.h"

namespace LevelRewards {

void RewardData::Read(const Json& json) {
    JsonRead::Field(json, "Item", Item);
    JsonRead::Field(json, "Purpose", Purpose);
    JsonRead::Field(json, "Count", Count);
}

void ReadList(const Json& json, const char* key, std::vector<RewardData>& out, const std::string& owner) {
    const Json* lines = JsonRead::List(json, key, "a list of rewards");
    if (!lines) return;
    std::vector<RewardData> list;
    for (const Json& e : *lines) {
        if (!e.is_object()) {
            Log::Error(fmt::format("'{0}': a reward in {1} is not an object", owner, key));
            continue;
        }
        RewardData r;
        r.Read(e);
        list.push_back(std::move(r));
    }
    // The list is built aside and replaces out only here: when no list was found, out keeps its
    // lines, and an empty list clears them.
    out = std::move(list);
}

}  // namespace LevelRewards
