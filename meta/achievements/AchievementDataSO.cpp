/*
 * Loads an achievement's definition from JSON and works out its progress. Where IsAchievement()
 * holds, a stored flag decides whether it is open; otherwise the statistic under Key is measured
 * against ValueForOpen. Reward handling is passed to AchievementsSystem.
 */
#include "meta/achievements/AchievementDataSO.h"

#include <algorithm>

#include "meta/achievements/AchievementsSystem.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace Achievements {

REGISTER_DATA_ASSET(AchievementDataSO);

int AchievementDataSO::Value() const {
    if (IsAchievement()) return 0;
    // With ValueForOpen 10, a statistic of 14 gives 10 and -1 gives 0. The clamp needs
    // ValueForOpen to be at least 0.
    return std::clamp(AchievementsSystem::GetStat(Key), 0, ValueForOpen);
}

bool AchievementDataSO::IsOpened() const {
    if (IsAchievement()) return PreferenceStore::GetInt(AchievementsSystem::AchievementsPPPrefix + Key, 0) == 1;
    return Value() >= ValueForOpen;
}

bool AchievementDataSO::CanGetRewards() { return AchievementsSystem::CanGetRewards(this); }

void AchievementDataSO::SetRewardsReceived() { AchievementsSystem::SetRewardsReceived(this); }

void AchievementDataSO::RewardsReset() { AchievementsSystem::RewardsReset(this, true); }

void AchievementDataSO::Read(const Json& json) {
    JsonRead::Field(json, "Key", Key);
    JsonRead::Field(json, "ValueForOpen", ValueForOpen);
    JsonRead::Field(json, "OpenedIcon", OpenedIcon);
    JsonRead::Field(json, "ClosedIcon", ClosedIcon);
    JsonRead::Field(json, "Header", Header);
    JsonRead::Field(json, "Description", Description);
    LevelRewards::ReadList(json, "Rewards", Rewards, "Achievement '" + name + "'");
    // Key names both the stored flag and the statistic, so assets without one would share their
    // state.
    if (Key.empty()) Log::Error(fmt::format("Achievement '{0}' has no key", name));
}

}  // namespace Achievements
