/*
 * Forwards scene events to AchievementsSystem::AddStat, with the component's own key or one given
 * by the event.
 */
#include "meta/achievements/AchievementsAddStat.h"

#include "meta/achievements/AchievementsSystem.h"

namespace Achievements {

void AchievementsAddStat::AddStat() { AchievementsSystem::AddStat(StatKey, Value); }

void AchievementsAddStat::AddStat(const std::string& key) { AchievementsSystem::AddStat(key, Value); }

}  // namespace Achievements
