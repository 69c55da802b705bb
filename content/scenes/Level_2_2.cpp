// The second mission's second level: close quarters in a yard. Shotgun and pistols, a machine gun on
// sandbags at the second cover, a rocket launcher lying by the first, soldiers who throw grenades.
#include "content/scenes/LevelBuilder.h"
#include "platform/core/Scene.h"

namespace {
using T = Shelter::ShelterType;
using D = Shelter::DirectionType;

void BuildLevel_2_2() {
    LevelLayout l;
    l.SceneName = "Level_2_2";
    l.LevelAsset = "Levels/Level_2_2";
    l.PlayerSpawn = {0, 0, -2};
    l.Ground = {{{0, -0.5f, 12}, {24, 1, 36}}};
    l.Cover = {
        {{0, 0.5f, 3}, {1.6f, 1.0f, 0.5f}},   // first stop: a low wall
        {{-4, 0.5f, 9}, {1.6f, 1.0f, 0.5f}},  // second stop: sandbags with the machine gun
        {{-3, 0.5f, 12}, {1.6f, 1.0f, 0.5f}},
        {{3, 0.5f, 12}, {1.6f, 1.0f, 0.5f}},
        {{-5, 0.5f, 17}, {1.6f, 1.0f, 0.5f}},
        {{1, 0.5f, 18}, {1.6f, 1.0f, 0.5f}},
        {{5, 0.5f, 17}, {1.6f, 1.0f, 0.5f}},
    };
    l.Route = {{{0, 0, 2.3f}, T::Sit, D::Up}, {{-4, 0, 8.3f}, T::Sit, D::Up}};
    l.Enemies = {
        {0, {-3, 0, 16}, {-3, 0, 12.7f}, T::Sit, D::Up, true, 100, 2},
        {0, {3, 0, 16}, {3, 0, 12.7f}, T::Sit, D::Up, false, 100, 2},
        {1, {-5, 0, 22}, {-5, 0, 17.7f}, T::Sit, D::Up, true, 100, 3},
        {1, {1, 0, 23}, {1, 0, 18.7f}, T::Sit, D::Up, false, 100, 3},
        {1, {5, 0, 22}, {5, 0, 17.7f}, T::Sit, D::Up, false, 100, 3},
    };
    l.GrenadeDelay = 8;
    l.Arsenal.Loadout = {"Weapon_SPAS", "Weapon_DualPistols", "", ""};
    l.Arsenal.Pickups = {{"Weapon_RPG", {1.2f, 0.15f, 1.9f}}};
    l.Arsenal.Stands = {{1, {0, 1.1f, 0.6f}}};
    BuildLevel(l);
}
const SceneRecipeRegistration s_level_2_2("Level_2_2", &BuildLevel_2_2);
}  // namespace
