// Placeholder for the first mission's level 3 until its real recipe lands: the frame singletons only.
#include "content/scenes/FrameSingletons.h"
#include "platform/Scene.h"

namespace {
void BuildLevel_1_3() {
    SceneObject::Create("Level_1_3");
    PlaceFrameSingletons();
}
const SceneRecipeRegistration s_level_1_3("Level_1_3", &BuildLevel_1_3);
}  // namespace
