/*
 * Reads ints from the preference store and clamps them to a usable range, with Count and Index
 * both going through Bounded.
 */
#include "frame/StoredValues.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <set>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace StoredValues {

int Bounded(const std::string& key, int value, int low, int high) {
    // An inverted range shrinks to low alone, since std::clamp requires low <= high.
    if (high < low) high = low;
    if (value >= low && value <= high) return value;
    const int clamped = std::clamp(value, low, high);
    static std::mutex mutex;
    static std::set<std::pair<std::string, int>> warned;
    {
        std::lock_guard lock(mutex);
        if (!warned.emplace(key, value).second) return clamped;
    }
    Log::Warning(fmt::format("Stored \"{0}\" = {1} is outside {2}..{3}; {4} is used", key, value, low, high, clamped));
    return clamped;
}

int Count(const std::string& key, int def) { return Bounded(key, PreferenceStore::GetInt(key, def), 0, INT_MAX); }

int Index(const std::string& key, int def, int size) {
    // Size 3 allows 0..2; size 0 or less allows only 0.
    return Bounded(key, PreferenceStore::GetInt(key, def), 0, std::max(size, 1) - 1);
}

}  // namespace StoredValues
