#pragma once
// The home base of the menu scene: the 3D base behind the play tab's base screen, its inhabitants, the
// camera, and the base screen's controls (module unlocks, the research room, the gold tank).
#include "frame/ui/UIScreenView.h"

struct MenuBaseParts {
    Vorn::UISystem::UIScreenView* BaseView = nullptr;
    Transform* Canvas = nullptr;       // the menu's screen-space canvas
    SceneObject* Background = nullptr;  // the menu's backdrop, hidden while the base shows
    Transform* Popups = nullptr;        // the popup container
    RectTransform* BlueprintCounter = nullptr;
};

void BuildMenuBase(const MenuBaseParts& parts);
