#include "meta/achievements/AchievementsListSO.h"

#include <set>

#include "platform/core/Log.h"

namespace Achievements {

REGISTER_DATA_ASSET(AchievementsListSO);

void AchievementsListSO::Read(const Json& json) {
    auto it = json.find("Items");
    if (it == json.end() || it->is_null()) return;
    if (!it->is_array()) {
        Log::Error(fmt::format("Achievements list '{0}': Items should be a list of asset paths", name));
        return;
    }
    std::vector<Ref<AchievementDataSO>> items;
    // A claim is stored under the asset's name, so two entries of one name would share it.
    std::set<std::string> names;
    for (const Json& e : *it) {
        if (!e.is_string()) {
            Log::Error(fmt::format("Achievements list '{0}': an entry is not an asset path", name));
            continue;
        }
        AchievementDataSO* item = Resources::Load<AchievementDataSO>(e.get<std::string>());
        if (!item) continue;  // the load said why
        if (!names.insert(item->name).second) {
            Log::Error(fmt::format("Achievements list '{0}': '{1}' is listed twice; the second is left out", name, item->name));
            continue;
        }
        items.emplace_back(item);
    }
    Items = std::move(items);
}

}  // namespace Achievements
