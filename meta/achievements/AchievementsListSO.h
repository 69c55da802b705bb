#pragma once
// Every achievement of the game, in display order (asset paths in the JSON).
#include <vector>

#include "meta/achievements/AchievementDataSO.h"

namespace Achievements {

class AchievementsListSO : public DataAsset {
public:
    std::vector<Ref<AchievementDataSO>> Items;
    void Read(const Json& json) override;
};

}  // namespace Achievements
