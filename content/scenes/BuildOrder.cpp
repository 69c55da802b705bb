// The order in which a build numbers the scenes (the developer console loads scenes by this number).
// A new scene is added at the end, so the numbers of the others stay.
#include "platform/core/Scene.h"

namespace {
const bool s_buildOrder = [] {
    SceneRegistry::SetBuildOrder({"Init", "MainMenu", "Level_1_1", "Level_1_2", "Level_1_3", "WeaponRange"});
    return true;
}();
}  // namespace
