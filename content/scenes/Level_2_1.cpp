// The second mission's first level: a sniper's post on a ridge over a valley. The soldiers hold covers far
// off; the scope finds them.
#include "content/scenes/LevelBuilder.h"
#include "content/scenes/Mission2.h"
#include "platform/core/Scene.h"

namespace {
using T = Shelter::ShelterType;
using D = Shelter::DirectionType;

void BuildLevel_2_1() {
    Mission2::SelectMissionOf("Levels/Level_2_1");
    LevelLayout l = LevelLayoutOf("Level_2_1");
    l.Ground = {{{0, -0.5f, 30}, {40, 1, 80}}};
    l.Cover = {
        {{0, 0.5f, 3}, {1.6f, 1.0f, 0.5f}},  // the post: a low wall
        {{-8, 0.5f, 38}, {1.6f, 1.0f, 0.5f}},
        {{0, 0.5f, 44}, {1.6f, 1.0f, 0.5f}},
        {{8, 0.5f, 40}, {1.6f, 1.0f, 0.5f}},
        {{-4, 0.5f, 54}, {1.6f, 1.0f, 0.5f}},
        {{5, 0.5f, 56}, {1.6f, 1.0f, 0.5f}},
    };
    l.Route = {{{0, 0, 2.3f}, T::Sit, D::Up}};
    l.Enemies = {
        {0, {-8, 0, 46}, {-8, 0, 38.7f}, T::Sit, D::Up, false, 100, 3},
        {0, {0, 0, 52}, {0, 0, 44.7f}, T::Sit, D::Up, false, 100, 3},
        {0, {8, 0, 48}, {8, 0, 40.7f}, T::Sit, D::Up, false, 100, 3},
        {0, {-4, 0, 62}, {-4, 0, 54.7f}, T::Sit, D::Up, false, 100, 3},
        {0, {5, 0, 64}, {5, 0, 56.7f}, T::Sit, D::Up, false, 100, 3},
    };
    l.Arsenal.Loadout = {"Weapon_SVD", "Weapon_UMP", "", ""};
    l.Arsenal.SniperMode = true;
    l.Arsenal.SniperCameraPosition = {0.3f, 1.6f, 2.4f};
    BuildLevel(l);
}
const SceneRecipeRegistration s_level_2_1("Level_2_1", &BuildLevel_2_1);
}  // namespace
