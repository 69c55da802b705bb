#pragma once
// The one builder of the mission's level scenes: each level recipe is only its layout. A level is a route
// of stops, each a way point with its cover; every stop has a wave of enemy soldiers that start when the
// player is sent there. A cleared wave sends the player on; the last one wins the level; the player's
// death loses it.
#include <functional>
#include <string>
#include <vector>

#include "characters/Shelter.h"
#include "content/scenes/LevelBuilderArsenal.h"
#include "platform/core/Math.h"

struct LevelBlock {
    Vector3 Center;
    Vector3 Size;
};

struct LevelStop {
    Vector3 Position;
    Shelter::ShelterType Type = Shelter::ShelterType::Stay;
    Shelter::DirectionType Side = Shelter::DirectionType::Left;
    // The player is sent on from here by the recipe's own wiring (a scripted scene's end, through
    // LevelParts::SendOn), not when the stop's wave is cleared.
    bool Scripted = false;
};

struct LevelEnemy {
    int Stop = 0;  // the wave it belongs to
    Vector3 Spawn;
    Vector3 Cover;
    Shelter::ShelterType Type = Shelter::ShelterType::Stay;
    Shelter::DirectionType Side = Shelter::DirectionType::Right;
    bool Grenade = false;
    float Health = 100;
    int Damage = 3;  // per bullet of its rifle
    bool Helmet = false;  // the helmeted soldier: a helmet soaks the first head hits
};

class Humanoid;
class LevelInitializer;
class LevelManager;
class SceneObject;
class Transform;
class WayPoint;

// An objective of a wave that is not a soldier (a turret, a drone, a vehicle): placed under the enemies'
// root, shown when its wave starts, counted by the wave and the level. Its death announces a kill itself.
struct LevelExtra {
    int Stop = 0;
    std::function<SceneObject*(Transform* parent)> Place;
};

// What a recipe's own wiring may reach once the level is built.
struct LevelParts {
    Humanoid* Player = nullptr;
    LevelManager* Manager = nullptr;
    LevelInitializer* Initializer = nullptr;
    std::vector<WayPoint*> Stops;
    Transform* Enemies = nullptr;
    // SendOn[i] sends the player from stop i to the next and starts that stop's wave (nothing after the
    // last stop, or once the player is dead).
    std::vector<std::function<void()>> SendOn;
};

struct LevelLayout {
    std::string SceneName;
    std::string LevelAsset;  // the level's LevelInfoSO
    Vector3 PlayerSpawn;
    std::vector<LevelBlock> Ground;
    std::vector<LevelBlock> Cover;
    std::vector<LevelStop> Route;
    std::vector<LevelEnemy> Enemies;
    // Seconds after its wave starts before a soldier may throw its grenade.
    float GrenadeDelay = 12;
    // Loadout, loose weapons, mounted guns and the scope mode of the level.
    LevelArsenal Arsenal;
    std::vector<LevelExtra> Extras;
    // Runs last, with the built level.
    std::function<void(const LevelParts&)> Wire;
};

// Channels and reward items every level uses (resource paths).
namespace LevelAssets {
inline constexpr const char* StartEvent = "Events/LevelStart";
inline constexpr const char* WinEvent = "Events/LevelWin";
inline constexpr const char* FailEvent = "Events/LevelFail";
inline constexpr const char* KillEvent = "Events/EnemyKilled";
inline constexpr const char* HeadshotEvent = "Events/EnemyHeadshot";
inline constexpr const char* Money = "Rewards/Money";
inline constexpr const char* Gold = "Rewards/Gold";
}  // namespace LevelAssets

// The layout of the level scene `sceneName` to fill in: its LevelInfoSO "Levels/<sceneName>" and the player's
// usual start, behind the first stop.
LevelLayout LevelLayoutOf(const std::string& sceneName);

// Builds the level into the scene being loaded.
void BuildLevel(const LevelLayout& layout);

// Played from this scene (a start straight into it, or another mission selected): the level's mission is
// selected and pointed at it, so its win is counted where it belongs and the next level is the mission's.
void SelectMissionOf(const char* missionAsset, const char* levelAsset);
