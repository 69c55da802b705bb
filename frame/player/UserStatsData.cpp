/*
 * Derives levels and their bounds from one stored experience total and the level sizes, with
 * nothing cached, so each query reads the current total and table. AddExpirience is the path that
 * compares levels and can raise LevelUpEvent.
 */
#include "frame/player/UserStatsData.h"

#include <algorithm>

#include "frame/ClampToInt32.h"
#include "frame/StoredValues.h"
#include "platform/store/Preferences.h"

const std::vector<UserLevelsDataSO::Data>& UserStatsData::Table() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<UserLevelsDataSO::Data> none;
    const UserLevelsDataSO* data = LevelsData.Get();
    return data ? data->Levels : none;
}

// Adds the first count sizes in 64 bits; callers that need an int narrow the result themselves.
int64_t UserStatsData::Sum(int count) const {
    const auto& t = Table();
    count = std::clamp(count, 0, static_cast<int>(t.size()));
    int64_t sum = 0;
    for (int i = 0; i < count; ++i) sum += t[static_cast<size_t>(i)].Experience;
    return sum;
}

int UserStatsData::Expirience() const { return StoredValues::Count(ExpiriencePPKey, 0); }

void UserStatsData::Expirience(int value) {
    PreferenceStore::SetInt(ExpiriencePPKey, value);
    PreferenceStore::Flush();
}

// With sizes 100, 200 and 300, 99 gives level 0, 100 gives 1, and both 300 and 600 give 2. An
// empty table falls through to -1.
int UserStatsData::CalculateLevelOfExp(int exp) const {
    const int n = static_cast<int>(Table().size());
    int64_t next = 0;
    for (int i = 0; i < n; ++i) {
        next += Table()[static_cast<size_t>(i)].Experience;
        if (exp < next) return i;
    }
    return n - 1;
}

int UserStatsData::GetLevelExpMin(int level) const {
    const int n = static_cast<int>(Table().size());
    if (n == 0) return 0;
    // The clamp turns the -1 of an empty table or any level past the end into a valid entry. For
    // the sizes above, level 1 runs from 100 to 300.
    return ClampToInt32(Sum(std::clamp(level, 0, n - 1)));
}

int UserStatsData::GetLevelExpMax(int level) const {
    const int n = static_cast<int>(Table().size());
    if (n == 0) return 0;
    return ClampToInt32(Sum(std::clamp(level, 0, n - 1) + 1));
}

int UserStatsData::GetLevelExpSize(int level) const {
    const int n = static_cast<int>(Table().size());
    if (n == 0) return 0;
    return Table()[static_cast<size_t>(std::clamp(level, 0, n - 1))].Experience;
}

int UserStatsData::GetExpOfLevel(int levelIndex) const {
    const UserLevelsDataSO* data = LevelsData.Get();
    return data ? data->GetExpOfLevel(levelIndex) : 0;
}

bool UserStatsData::TryGetMaxExpirience(int& max) const {
    max = 0;
    if (Table().empty()) return false;
    max = Table().back().Experience;
    return true;
}

void UserStatsData::AddExpirience(int value) {
    const int current = Expirience();
    int64_t next = int64_t{current} + value;
    // Capped at the table's total, where the last level is reached (capping at the last level's size
    // would keep every higher level out of reach). Adding never takes a total that is already above the
    // cap down to it.
    if (!Table().empty()) {
        const int64_t cap = Sum(static_cast<int>(Table().size()));
        // With a cap of 600, 550 + 100 is stored as 600. A total of 700 stays 700 after adding 50,
        // and adding -50 gives 650.
        if (next > cap) next = std::max(cap, std::min<int64_t>(current, next));
    }
    const int stored = ClampToInt32(next);
    const int before = CalculateLevelOfExp(current);
    const int after = CalculateLevelOfExp(stored);
    // Stored before the events, so listeners read the new total. A gain of several levels raises
    // LevelUpEvent once.
    Expirience(stored);
    if (after > before) LevelUpEvent.Invoke();
    ExpirienceChangedEvent.Invoke();
}

void UserStatsData::SetExpirience(int value) {
    Expirience(value);
    ExpirienceChangedEvent.Invoke();
}
