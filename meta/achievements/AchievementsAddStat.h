#pragma once
// Grows an achievement statistic from a scene event (a button, a trigger, an animation event).
#include <string>

#include "platform/core/Object.h"

namespace Achievements {

class AchievementsAddStat : public SceneComponent {
public:
    std::string StatKey;
    int Value = 1;

    void AddStat();
    void AddStat(const std::string& key);
};

}  // namespace Achievements
