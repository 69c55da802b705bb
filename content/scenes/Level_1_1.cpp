// Placeholder for the first mission's level 1 until its real recipe lands: the frame singletons only.
#include "content/scenes/FrameSingletons.h"
#include "platform/Scene.h"

namespace {
void BuildLevel_1_1() {
    SceneObject::Create("Level_1_1");
    PlaceFrameSingletons();
}
const SceneRecipeRegistration s_level_1_1("Level_1_1", &BuildLevel_1_1);
}  // namespace
