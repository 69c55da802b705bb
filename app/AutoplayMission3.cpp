#include "app/AutoplayMission3.h"

#include "content/scenes/Mission3.h"
#include "levels/MissionSO.h"
#include "platform/core/Assets.h"

namespace AutoplayMission3 {
std::vector<std::string> LevelScenes() {
    std::vector<std::string> scenes;
    if (auto* mission = Resources::Load<MissionSO>(Mission3::MissionAsset))
        for (auto& level : mission->Levels)
            if (level) scenes.push_back(level->SceneName);
    return scenes;
}
}  // namespace AutoplayMission3
