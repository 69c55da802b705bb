/*
 * Compares the app version stored at the last start with the current one and, when Resolve's
 * conditions hold, turns old purchase flags into owned keys. Awake drives it: it reads the stored
 * version, hands a changed one to Resolve, which may call the migration, and then records the
 * current version. The migration leaves its writes unflushed and relies on the flush that ends
 * Awake.
 */
#include "frame/AppVersionResolver.h"

#include <charconv>

#include "frame/currency/PurchaseManager.h"
#include "meta/shop/ShopDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/store/Preferences.h"

std::string AppVersionResolver::CurrentVersion() {
    return CurrentVersionOverride.empty() ? Os::AppVersion() : CurrentVersionOverride;
}

// An empty part or trailing characters fail the whole version: "1.2" gives {1, 2}, while "",
// "1..2", "1.2b" and a number too large for int give nullopt.
std::optional<std::vector<int>> AppVersionResolver::ParceVersion(const std::string& version) {
    std::vector<int> parts;
    size_t start = 0;
    while (true) {
        size_t dot = version.find('.', start);
        std::string_view part(version.data() + start, (dot == std::string::npos ? version.size() : dot) - start);
        int value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

bool AppVersionResolver::VersionIsHighter(const std::string& oldVer, const std::string& newVer) {
    auto oldParts = ParceVersion(oldVer);
    auto newParts = ParceVersion(newVer);
    if (!oldParts || !newParts) return false;
    for (size_t i = 0; i < newParts->size(); ++i) {
        // Reached when the old version runs out of parts first: going from "1.2" to "1.2.1" counts
        // as higher.
        if (i >= oldParts->size()) return newParts->size() > oldParts->size();
        if ((*newParts)[i] > (*oldParts)[i]) return true;
    }
    return false;
}

void AppVersionResolver::Resolve(const std::string& oldVer, const std::string& newVer) {
    if (VersionIsHighter(oldVer, newVer) && oldVer != "0" && VersionIsHighter(oldVer, "1.3.0")) On_Highter_1_2_5();
}

void AppVersionResolver::On_Highter_1_2_5() {
    if (ShopListSO* list = ShopDatabase::Get()) {
        for (const auto& item : list->Items) {
            if (!item) continue;
            const std::string legacy = item->Key + "_buyed";
            if (PreferenceStore::GetInt(legacy, 0) > 0) {
                // Not flushed here: the version write that follows flushes.
                PreferenceStore::SetInt(PurchaseManager::KeyOf(item->Key), 1);
                PreferenceStore::DeleteKey(legacy);
            }
        }
    }
    Log::Info("Purchases update to ver 1.2.6");
}

void AppVersionResolver::Awake() {
    const std::string current = CurrentVersion();
    if (!ParceVersion(current)) {
        // Versions must be dotted numbers; anything else is left unrecorded rather than compared.
        Log::Error(fmt::format("App version '{0}' is not a dotted number list; version record skipped", current));
        return;
    }
    // "none" marks a first start; it is passed on as "0", which Resolve turns away, so nothing is
    // migrated.
    const std::string stored = PreferenceStore::GetString(_versionKey, "none");
    if (stored == "none")
        Resolve("0", current);
    else if (stored != current)
        Resolve(stored, current);
    // Written after the migration, so a start cut off before this point runs it again.
    PreferenceStore::SetString(_versionKey, current);
    PreferenceStore::Flush();
}
