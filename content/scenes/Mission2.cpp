/*
 * Points the mission selection at one level: the level's index in the second mission's list
 * becomes the mission's current index, and that mission becomes the selected one.
 */
#include "content/scenes/Mission2.h"

#include "levels/LevelInfoSO.h"
#include "levels/MissionController.h"
#include "levels/MissionSO.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace Mission2 {
void SelectMissionOf(const char* levelAsset) {
    MissionSO* mission = Resources::Load<MissionSO>(MissionAsset);
    LevelInfoSO* level = Resources::Load<LevelInfoSO>(levelAsset);
    if (!mission || !level) {
        Log::Error(std::string("The second mission or its level is missing: ") + levelAsset);
        return;
    }
    int index = -1;
    for (int i = 0; i < mission->LevelCount(); ++i)
        if (mission->Levels[static_cast<size_t>(i)].Get() == level) index = i;
    // A level that is not in the mission's list changes nothing, so the earlier selection stays.
    if (index < 0) return;
    if (MissionController::Selected.Get() != mission) {
        Log::Info("Mission " + mission->Key + " selected for " + level->SceneName);
        MissionController::Selected = mission;
    }
    // Index and selection are written only when they differ.
    if (mission->LevelIndex() != index) mission->LevelIndex(index);
}
}  // namespace Mission2
