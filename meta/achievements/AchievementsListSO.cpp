#include "meta/achievements/AchievementsListSO.h"

#include <set>

#include "platform/core/Log.h"

namespace Achievements {

REGISTER_DATA_ASSET(AchievementsListSO);

void AchievementsListSO::Read(const Json& json) {
    std::vector<Ref<AchievementDataSO>> listed;
    if (!JsonRead::AssetList(json, "Items", listed)) return;
    std::vector<Ref<AchievementDataSO>> items;
    // A claim is stored under the asset's name, so two entries of one name would share it.
    std::set<std::string> names;
    for (AchievementDataSO* item : listed) {
        if (!names.insert(item->name).second) {
            Log::Error(fmt::format("Achievements list '{0}': '{1}' is listed twice; the second is left out", name, item->name));
            continue;
        }
        items.emplace_back(item);
    }
    Items = std::move(items);
}

}  // namespace Achievements
