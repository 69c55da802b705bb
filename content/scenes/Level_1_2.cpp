// Placeholder for the first mission's level 2 until its real recipe lands: the frame singletons only.
#include "content/scenes/FrameSingletons.h"
#include "platform/Scene.h"

namespace {
void BuildLevel_1_2() {
    SceneObject::Create("Level_1_2");
    PlaceFrameSingletons();
}
const SceneRecipeRegistration s_level_1_2("Level_1_2", &BuildLevel_1_2);
}  // namespace
