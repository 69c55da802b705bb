/*
 * Maps the level stored in the preferences to an entry of the list read from JSON. The level is
 * used directly as a zero-based index, so the default of 1 picks the second entry.
 */
#include "frame/items/UpgradeList.h"

#include "platform/store/Preferences.h"

REGISTER_DATA_ASSET(UpgradeList);

int UpgradeList::GetStoredLevel() const { return PreferenceStore::GetInt(UpgradeName, 1); }

const UpgradeList::UpgradeData* UpgradeList::GetStoredUpgrade() const {
    const int level = GetStoredLevel();
    if (level < 0 || level >= static_cast<int>(Upgrades.size())) {
        Log::Error(fmt::format("Upgrade list '{0}' has no level {1}", UpgradeName, level));
        return nullptr;
    }
    return &Upgrades[static_cast<size_t>(level)];
}

void UpgradeList::Read(const Json& json) {
    JsonRead::Field(json, "UpgradeName", UpgradeName);
    const Json* list = JsonRead::List(json, "Upgrades");
    if (!list) return;
    std::vector<UpgradeData> upgrades;
    for (const Json& e : *list) {
        UpgradeData d;
        if (e.is_object()) {
            JsonRead::Field(e, "Price", d.Price);
            JsonRead::Field(e, "Value", d.Value);
        }
        // An entry that is not an object still takes its place, with price 0 and value 0, so later
        // levels keep their index.
        upgrades.push_back(d);
    }
    Upgrades = std::move(upgrades);
}
