/*
 * Passes scene events on to the static AchievementsSystem calls, using the component's Key for
 * both.
 */
#include "meta/achievements/AchievementsOpener.h"

#include "meta/achievements/AchievementsSystem.h"

namespace Achievements {

void AchievementsOpener::OpenAchievement() { AchievementsSystem::OpenAchievement(Key, true); }

void AchievementsOpener::AddStat(int value) { AchievementsSystem::AddStat(Key, value); }

}  // namespace Achievements
