/*
 * Brings the level to its start, by itself when AutoStart is set or on a direct call of
 * StartLevel. StartIE only adds the waiting; both ways end in StartLevel, which needs the level
 * manager's Instance to be set.
 */
#include "levels/LevelInitializer.h"

#include "characters/Humanoid.h"
#include "characters/WayPoint.h"
#include "levels/LevelManager.h"
#include "platform/core/Log.h"

namespace {
Humanoid* LevelPlayer() {
    LevelManager* manager = LevelManager::Instance.Get();
    return manager ? manager->Player.Get() : nullptr;
}
}  // namespace

void LevelInitializer::Start() {
    if (AutoStart) StartRoutine(StartIE());
}

Routine LevelInitializer::StartIE() {
    if (!LevelPlayer()) Log::Warning("LevelInitializer: the level has no player; starting without one", gameObject());
    // Looks the player up anew on each check, so a missing player or manager ends the wait instead
    // of blocking the start.
    auto playerReady = [] {
        Humanoid* player = LevelPlayer();
        return !player || player->gameObject()->activeInHierarchy();
    };
    co_await Wait::Until(playerReady);
    co_await Wait::Seconds(StartDelay);
    StartLevel();
}

void LevelInitializer::StartLevel() {
    LevelManager* manager = LevelManager::Instance.Get();
    if (!manager) {
        Log::Error("LevelInitializer: no level manager", gameObject());
        return;
    }
    manager->LevelStart();
    if (WayPoint* point = StartWayPoint.Get()) {
        if (Humanoid* player = manager->Player.Get()) {
            if (UseTeleport) player->GoTeleport(point);
            else player->GoTo(point);
        }
    }
    // Raised last, after the manager's start and the player's order to move, and also when there
    // is no way point.
    StartEvent.Invoke();
}
