/*
 * Turns the system's OpenEvent into the menu badge: Start subscribes and OnDestroy removes the
 * listener by its token. If no system exists at Start, nothing is subscribed.
 */
#include "meta/achievements/AchievementsListener.h"

#include "meta/achievements/AchievementsSystem.h"
#include "meta/menu/PPNotification.h"

namespace Achievements {

void AchievementsListener::Start() {
    AchievementsSystem* system = AchievementsSystem::Instance.Get();
    if (!system) return;
    _token = system->OpenEvent.AddListener(this, [](AchievementDataSO*) { PPNotification::Activate(BadgeKey); });
}

void AchievementsListener::OnDestroy() {
    if (AchievementsSystem* system = AchievementsSystem::Instance.Get()) system->OpenEvent.RemoveListener(_token);
}

}  // namespace Achievements
