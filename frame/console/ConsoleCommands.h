#pragma once
// The developer console's commands: player data (experience, level, currencies, items, upgrades),
// progress (the first levels, the level counter, the missions of the map, shop purchases), the reward
// skip, scene loads and offers. They go through the same operations as the game. Registered only in a
// development build.
#include <string>

#include "platform/core/Object.h"

class ConsoleCommands : public SceneComponent {
public:
    void Awake() override;

    // Registers every command with the console (again: commands of the same name are replaced).
    static void RegisterAll();
    // The text "user.info" logs.
    static std::string UserInfo();
};
