#include "meta/achievements/AchievementView.h"

#include "meta/achievements/AchievementsSystem.h"

namespace Achievements {

void AchievementView::SetData(AchievementDataSO* achievement) {
    if (_achievement) OnDeleteData();
    _achievement = achievement;
    OnSetData();
}

void AchievementView::GetReawrds() {
    // Marked and paid together; the system's events refresh the rows.
    if (AchievementDataSO* a = _achievement.Get()) AchievementsSystem::ClaimRewards(a);
}

}  // namespace Achievements
