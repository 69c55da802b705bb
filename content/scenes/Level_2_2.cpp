// The second mission's second level: close quarters in a yard, cover to cover. Shotgun and pistols against
// soldiers who throw grenades, a rocket launcher lying by the second cover, a machine gun on sandbags at the
// third.
#include "content/scenes/LevelBuilder.h"
#include "content/scenes/Mission2.h"
#include "platform/core/Scene.h"

namespace {
using T = Shelter::ShelterType;
using D = Shelter::DirectionType;

void BuildLevel_2_2() {
    Mission2::SelectMissionOf("Levels/Level_2_2");
    LevelLayout l = LevelLayoutOf("Level_2_2");
    l.Ground = {{{0, -0.5f, 13}, {24, 1, 38}}};
    l.Cover = {
        {{0, 0.5f, 3}, {1.6f, 1.0f, 0.5f}},    // first stop: a low wall
        {{-4, 0.5f, 9}, {1.6f, 1.0f, 0.5f}},   // second stop: the rocket launcher lies by it
        {{0, 0.5f, 14}, {1.6f, 1.0f, 0.5f}},   // third stop: sandbags with the machine gun
        {{-3, 0.5f, 12}, {1.6f, 1.0f, 0.5f}},  // the soldiers' walls
        {{3, 0.5f, 12}, {1.6f, 1.0f, 0.5f}},
        {{-5, 0.5f, 17}, {1.6f, 1.0f, 0.5f}},
        {{-1, 0.5f, 23}, {1.6f, 1.0f, 0.5f}},
        {{4, 0.5f, 23}, {1.6f, 1.0f, 0.5f}},
    };
    l.Route = {{{0, 0, 2.3f}, T::Sit, D::Up}, {{-4, 0, 8.3f}, T::Sit, D::Up}, {{0, 0, 13.3f}, T::Sit, D::Up}};
    l.Enemies = {
        {0, {-3, 0, 16}, {-3, 0, 12.7f}, T::Sit, D::Up, true, 100, 2},
        {0, {3, 0, 16}, {3, 0, 12.7f}, T::Sit, D::Up, true, 100, 2},
        {1, {-5, 0, 22}, {-5, 0, 17.7f}, T::Sit, D::Up, true, 100, 3},
        {2, {-1, 0, 28}, {-1, 0, 23.7f}, T::Sit, D::Up, false, 100, 3},
        {2, {4, 0, 28}, {4, 0, 23.7f}, T::Sit, D::Up, false, 100, 3},
    };
    l.GrenadeDelay = 3;
    l.Arsenal.Loadout = {"Weapon_SPAS", "Weapon_DualPistols", "", ""};
    l.Arsenal.Pickups = {{"Weapon_RPG", {-2.8f, 0.15f, 7.8f}}};
    l.Arsenal.Stands = {{2, {0, 1.1f, 0.6f}}};
    BuildLevel(l);
}
const SceneRecipeRegistration s_level_2_2("Level_2_2", &BuildLevel_2_2);
}  // namespace
