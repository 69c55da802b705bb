#pragma once
// The user level table: entry i is how much experience level i spans (a size, not a running total).
#include <vector>

#include "platform/core/Assets.h"

class UserLevelsDataSO : public DataAsset {
public:
    struct Data {
        int Experience = 0;
    };
    std::vector<Data> Levels;

    // n - 1; 0 for an empty table.
    int MaxLevel() const;
    // Sum of the first levelIndex sizes, limited to the whole table.
    int GetExpOfLevel(int levelIndex) const;

    void Read(const Json& json) override;
};
