/*
 * Reads the level sizes from JSON and sums them into running totals on request.
 */
#include "frame/player/UserLevelsDataSO.h"

#include <algorithm>

#include "frame/ClampToInt32.h"

REGISTER_DATA_ASSET(UserLevelsDataSO);

int UserLevelsDataSO::MaxLevel() const { return Levels.empty() ? 0 : static_cast<int>(Levels.size()) - 1; }

int UserLevelsDataSO::GetExpOfLevel(int levelIndex) const {
    // With sizes 100, 200 and 300, level 2 gives 100 + 200 = 300, and level 9 is limited to 3
    // entries and gives 600.
    const int count = std::clamp(levelIndex, 0, static_cast<int>(Levels.size()));
    int64_t sum = 0;
    for (int i = 0; i < count; ++i) sum += Levels[static_cast<size_t>(i)].Experience;
    return ClampToInt32(sum);
}

void UserLevelsDataSO::Read(const Json& json) {
    const Json* list = JsonRead::List(json, "Levels");
    if (!list) return;
    std::vector<Data> levels;
    for (const Json& e : *list) {
        Data d;
        // Both {"Experience": 100} and a bare 100 are accepted.
        if (e.is_number_integer()) d.Experience = e.get<int>();
        else if (e.is_object()) JsonRead::Field(e, "Experience", d.Experience);
        else Log::Error(fmt::format("Level table '{0}': an entry is not a level size", name));
        // A faulty entry is still added, with size 0, so the levels after it keep their index.
        levels.push_back(d);
    }
    Levels = std::move(levels);
}
