// The placeholder first scene: a camera-less empty scene until the start-up scene replaces it.
#include "platform/Scene.h"

namespace {
void BuildBoot() { SceneObject::Create("Boot"); }
const SceneRecipeRegistration s_boot("Boot", &BuildBoot);
}  // namespace
