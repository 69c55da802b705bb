#pragma once
// Shared pieces of the second mission's levels (the first location's sniper post and yard).

namespace Mission2 {
inline constexpr const char* MissionAsset = "Missions/Mission_2";

// Played from this scene (a start straight into it, or another mission selected): the second mission is
// selected and pointed at this level, so its win is counted there and the next level is the mission's.
void SelectMissionOf(const char* levelAsset);
}  // namespace Mission2
