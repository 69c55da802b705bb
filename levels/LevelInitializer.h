#pragma once
// Starts the level: once the player is active and StartDelay has passed (or when the scene calls
// StartLevel), fades the level in and sends the player to the first way point.
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class WayPoint;

class LevelInitializer : public SceneComponent {
public:
    // None: the player stays where the scene put it.
    Ref<WayPoint> StartWayPoint;
    bool UseTeleport = false;
    bool AutoStart = false;
    float StartDelay = 1;
    SceneEvent<> StartEvent;

    void Start() override;
    void StartLevel();

private:
    Routine StartIE();
};
