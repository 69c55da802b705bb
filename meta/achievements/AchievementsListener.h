#pragma once
// Lights the menu's "new achievement" badge whenever an achievement opens, in whatever scene it opens.
#include "platform/core/Events.h"
#include "platform/core/Object.h"

namespace Achievements {

class AchievementsListener : public SceneComponent {
public:
    static constexpr const char* BadgeKey = "AchievementNew";

    void Start() override;
    void OnDestroy() override;

private:
    ListenerToken _token = 0;
};

}  // namespace Achievements
