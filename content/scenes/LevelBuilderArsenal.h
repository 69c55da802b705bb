#pragma once
// The level parts of the wider arsenal, added by the level builder: a level's own loadout, weapons lying
// near covers, mounted guns at route stops, the throw-back and pick-up buttons, the revival offer when
// the player falls, kill series, and the sniper's scope mode.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Humanoid;
class LevelManager;
class PlayerHealth;
struct LevelCanvasParts;
struct LevelLayout;

struct LevelPickup {
    std::string ItemKey;  // the weapon's item key
    Vector3 Position;
};

struct LevelStand {
    int Stop = 0;  // the route stop whose shelter carries the mounted gun
    Vector3 Offset{0, 1.1f, 0.5f};  // pivot place from the stop, in its frame
};

struct LevelArsenal {
    // The four slots' item keys; an empty key takes the player's own choice.
    std::vector<std::string> Loadout;
    std::vector<LevelPickup> Pickups;
    std::vector<LevelStand> Stands;
    // The level is played through the scope of the player's sniper rifle.
    bool SniperMode = false;
    Vector3 SniperCameraPosition;
};

namespace LevelArsenalNames {
inline constexpr const char* ThrowBack = "ThrowBackButton";
inline constexpr const char* PickupButton = "PickupButton";
inline constexpr const char* RevivalView = "RevivalScreen";
inline constexpr const char* Revive = "ReviveButton";
inline constexpr const char* GiveUp = "GiveUpButton";
inline constexpr const char* ScopeButton = "ScopeButton";
inline constexpr const char* SniperView = "SniperScreen";
inline constexpr const char* SniperShot = "SniperShotButton";
inline constexpr const char* SniperZone = "SniperZone";
inline constexpr const char* SniperExit = "SniperExitButton";
inline constexpr const char* MountedGun = "MountedGun";
inline constexpr const char* RevivalItem = "UsageItem_Revival";
}  // namespace LevelArsenalNames

// Sets the player's loadout from the level before its inventory fills (call right after placing it).
void ApplyLevelLoadout(const LevelArsenal& arsenal, SceneObject* player);
// Everything else, once the route, the manager and the canvas exist.
void PlaceLevelArsenal(const LevelArsenal& arsenal, const std::vector<Transform*>& stops, Humanoid* player,
                       PlayerHealth* health, LevelManager* manager, const LevelCanvasParts& canvas);
