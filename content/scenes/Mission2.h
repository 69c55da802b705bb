#pragma once
// Shared pieces of the second mission's levels (the first location's sniper post and yard).
#include "content/scenes/LevelBuilder.h"

namespace Mission2 {
inline constexpr const char* MissionAsset = "Missions/Mission_2";

// Played from this scene: the second mission is selected and pointed at this level.
inline void SelectMissionOf(const char* levelAsset) { ::SelectMissionOf(MissionAsset, levelAsset); }
}  // namespace Mission2
