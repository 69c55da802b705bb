// Placeholder menu scene until the menu lands: the frame singletons and a load screen.
#include "content/scenes/FrameSingletons.h"
#include "content/scenes/LoadScreenOverlay.h"
#include "platform/core/Scene.h"

namespace {
void BuildMainMenu() {
    SceneObject::Create("MainMenu");
    PlaceFrameSingletons();
    PlaceLoadScreen();
}
const SceneRecipeRegistration s_mainMenu("MainMenu", &BuildMainMenu);
}  // namespace
