// The mission's first level: one cover on the route, three soldiers behind low walls.
#include "content/scenes/FirstLevelTutorial.h"
#include "content/scenes/LevelBuilder.h"
#include "platform/core/Scene.h"

namespace {
using T = Shelter::ShelterType;
using D = Shelter::DirectionType;

void BuildLevel_1_1() {
    LevelLayout l;
    l.SceneName = "Level_1_1";
    l.LevelAsset = "Levels/Level_1_1";
    l.PlayerSpawn = {0, 0, -2};
    l.Ground = {{{0, -0.5f, 12}, {30, 1, 40}}};
    l.Cover = {
        {{0, 0.5f, 3}, {1.6f, 1.0f, 0.5f}},      // the player's wall
        {{-4, 0.5f, 15}, {1.6f, 1.0f, 0.5f}},    // the soldiers' walls
        {{0, 0.5f, 16}, {1.6f, 1.0f, 0.5f}},
        {{4, 0.5f, 15}, {1.6f, 1.0f, 0.5f}},
    };
    l.Route = {{{0, 0, 2.3f}, T::Sit, D::Up}};
    l.Enemies = {
        {0, {-5, 0, 22}, {-4, 0, 15.7f}, T::Sit, D::Up, false, 100, 2},
        {0, {0, 0, 23}, {0, 0, 16.7f}, T::Sit, D::Up, false, 100, 2},
        {0, {5, 0, 22}, {4, 0, 15.7f}, T::Sit, D::Up, false, 100, 2},
    };
    BuildLevel(l);
    PlaceFirstLevelTutorial();
}
const SceneRecipeRegistration s_level_1_1("Level_1_1", &BuildLevel_1_1);
}  // namespace
