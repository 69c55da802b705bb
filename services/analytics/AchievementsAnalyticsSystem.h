#pragma once
// Reports every claimed achievement reward to product analytics ("AchievementReward" with the
// achievement's asset name as its placement).
#include "platform/core/Events.h"
#include "platform/core/Object.h"

namespace Achievements {
class AchievementDataSO;
}

class AchievementsAnalyticsSystem : public SceneComponent {
public:
    static constexpr const char* EventName = "AchievementReward";

    void Start() override;
    void OnDestroy() override;

    static void Report(const Achievements::AchievementDataSO* achievement);

private:
    ListenerToken _token = 0;
};
