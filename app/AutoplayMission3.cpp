/*
 * Gets the scene names from the mission's asset, as AutoplayMission2 does for its own.
 */
#include "app/AutoplayMission3.h"

#include "app/AutoplayFinger.h"
#include "content/scenes/Mission3.h"

namespace AutoplayMission3 {
std::vector<std::string> LevelScenes() { return AutoplayUi::LevelScenesOf(Mission3::MissionAsset); }
}  // namespace AutoplayMission3
