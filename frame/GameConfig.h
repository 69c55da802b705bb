#pragma once
// Start-up settings of a scene (the new player's mission, the level count that opens the menu) and a text
// dictionary kept in memory for the run of the app.
#include <map>
#include <string>

#include "levels/MissionSO.h"
#include "platform/core/Assets.h"
#include "platform/core/Object.h"

class GameConfig : public SceneComponent {
public:
    // The first live instance; a later copy stays alive unused until the instance is gone.
    static inline Ref<GameConfig> Instance;
    // Lives for the process and is never cleared.
    static inline std::map<std::string, std::string> RuntimeData;

    AssetRef<MissionSO> DefaultMission;
    int LevelCountForUnlockMenu = 2;

    void Awake() override {
        if (!Instance) Instance = this;
    }
};
