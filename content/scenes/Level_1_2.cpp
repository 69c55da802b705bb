// The mission's second level: a low wall, then a pillar further on; two waves, one soldier with a grenade.
#include "content/scenes/LevelBuilder.h"
#include "platform/core/Scene.h"

namespace {
using T = Shelter::ShelterType;
using D = Shelter::DirectionType;

void BuildLevel_1_2() {
    LevelLayout l = LevelLayoutOf("Level_1_2");
    l.Ground = {{{0, -0.5f, 16}, {30, 1, 48}}};
    l.Cover = {
        {{0, 0.5f, 3}, {1.6f, 1.0f, 0.5f}},      // first stop: a low wall
        {{6, 1.1f, 10}, {0.6f, 2.2f, 0.6f}},  // second stop: a pillar off the first stop's lines of fire
        {{-4, 0.5f, 15}, {1.6f, 1.0f, 0.5f}},
        {{4, 0.5f, 15}, {1.6f, 1.0f, 0.5f}},
        {{-3, 0.5f, 22}, {1.6f, 1.0f, 0.5f}},
        {{1, 0.5f, 23}, {1.6f, 1.0f, 0.5f}},
        {{5, 0.5f, 22}, {1.6f, 1.0f, 0.5f}},
    };
    l.Route = {{{0, 0, 2.3f}, T::Sit, D::Up}, {{5.4f, 0, 9.3f}, T::Stay, D::Left}};
    l.Enemies = {
        {0, {-5, 0, 21}, {-4, 0, 15.7f}, T::Sit, D::Up, false, 100, 2},
        {0, {5, 0, 21}, {4, 0, 15.7f}, T::Sit, D::Up, true, 100, 2},
        {1, {-3, 0, 28}, {-3, 0, 22.7f}, T::Sit, D::Up, false, 100, 3},
        {1, {1, 0, 29}, {1, 0, 23.7f}, T::Sit, D::Up, false, 100, 3},
        {1, {5, 0, 28}, {5, 0, 22.7f}, T::Sit, D::Up, false, 100, 3},
    };
    BuildLevel(l);
}
const SceneRecipeRegistration s_level_1_2("Level_1_2", &BuildLevel_1_2);
}  // namespace
