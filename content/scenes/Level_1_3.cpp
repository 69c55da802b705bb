// The mission's third level: three stops (wall, pillar, wall) against three waves, six soldiers, two
// grenades.
#include "content/scenes/LevelBuilder.h"
#include "platform/core/Scene.h"

namespace {
using T = Shelter::ShelterType;
using D = Shelter::DirectionType;

// Fills a layout with ground, cover, the player's stops and the soldiers, then hands it to
// BuildLevel; registered below under the scene's name.
void BuildLevel_1_3() {
    LevelLayout l = LevelLayoutOf("Level_1_3");
    // Centre, then size: the top lies at y = -0.5 + 1/2 = 0, and z runs from -8 to 48, past the
    // farthest spawn at 35.
    l.Ground = {{{0, -0.5f, 20}, {32, 1, 56}}};
    l.Cover = {
        {{0, 0.5f, 3}, {1.6f, 1.0f, 0.5f}},
        {{-1.4f, 1.1f, 10}, {0.6f, 2.2f, 0.6f}},  // pillar: the player leans out to its right
        {{1, 0.5f, 17}, {1.6f, 1.0f, 0.5f}},
        {{-4, 0.5f, 15}, {1.6f, 1.0f, 0.5f}},
        {{4, 0.5f, 15}, {1.6f, 1.0f, 0.5f}},
        {{-4, 0.5f, 22}, {1.6f, 1.0f, 0.5f}},
        {{3, 0.5f, 23}, {1.6f, 1.0f, 0.5f}},
        {{-3, 0.5f, 29}, {1.6f, 1.0f, 0.5f}},
        {{4, 0.5f, 30}, {1.6f, 1.0f, 0.5f}},
    };
    // Each stop is 0.7 short of its cover's centre in z, such as 16.3 for the wall at 17.
    l.Route = {{{0, 0, 2.3f}, T::Sit, D::Up}, {{-2, 0, 9.3f}, T::Stay, D::Right}, {{1, 0, 16.3f}, T::Sit, D::Up}};
    // The first number is the wave, matching a stop's index in Route; soldiers stand 0.7 beyond
    // their walls, keeping them between themselves and the player.
    l.Enemies = {
        {0, {-5, 0, 21}, {-4, 0, 15.7f}, T::Sit, D::Up, false, 100, 2},
        {0, {5, 0, 21}, {4, 0, 15.7f}, T::Sit, D::Up, false, 100, 2},
        {1, {-4, 0, 28}, {-4, 0, 22.7f}, T::Sit, D::Up, true, 100, 3},
        {1, {3, 0, 29}, {3, 0, 23.7f}, T::Sit, D::Up, false, 100, 3},
        {2, {-3, 0, 34}, {-3, 0, 29.7f}, T::Sit, D::Up, false, 120, 3},
        {2, {4, 0, 35}, {4, 0, 30.7f}, T::Sit, D::Up, true, 120, 3},
    };
    BuildLevel(l);
}
const SceneRecipeRegistration s_level_1_3("Level_1_3", &BuildLevel_1_3);
}  // namespace
