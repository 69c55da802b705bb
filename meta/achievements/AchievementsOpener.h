#pragma once
// Opens an achievement, or grows its statistic, from a scene event.
#include <string>

#include "platform/core/Object.h"

namespace Achievements {

class AchievementsOpener : public SceneComponent {
public:
    std::string Key;

    void OpenAchievement();
    void AddStat(int value);
};

}  // namespace Achievements
