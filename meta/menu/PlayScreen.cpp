/*
 * Keeps one flag, _mapIsShowed, for which of the two screens was last asked to show, and starts
 * missions. The flag is set before UpdateButton runs, because the caption is worked out from it.
 * Mission starts go through PlayMission, which stores the choice in MissionController::Selected
 * and then hands the level's scene name to the main menu's loader.
 */
#include "meta/menu/PlayScreen.h"

#include "frame/GameConfig.h"
#include "frame/LoadScreen.h"
#include "frame/ui/TabMenuControlledView.h"
#include "levels/MissionController.h"
#include "meta/menu/MainMenuController.h"
#include "platform/core/Log.h"

using namespace Vorn::UISystem;

bool PlayScreen::IsShowed() {
    auto* v = GetComponent<UIScreenView>();
    return v && v->VisibleState() == VisibleStateType::Showed;
}

void PlayScreen::ShowTab() {
    if (auto* t = GetComponent<TabMenuControlledView>()) t->Show();
    UpdateButton();
}

void PlayScreen::Switch() {
    if (_mapIsShowed)
        ShowBase();
    else
        ShowMap();
}

void PlayScreen::ShowMap() {
    _mapIsShowed = true;
    if (UIScreenView* v = MapScreen.Get()) v->Show();
    UpdateButton();
}

void PlayScreen::ShowMapForce() {
    _mapIsShowed = true;
    if (UIScreenView* v = MapScreen.Get()) v->ShowImmediate(false);
    UpdateButton();
}

void PlayScreen::ShowBase() {
    _mapIsShowed = false;
    if (UIScreenView* v = BaseScreen.Get()) v->Show();
    UpdateButton();
}

// The caption belongs to the other state: "基地" (base) while the map is up, "开始" (start) while the
// base is.
void PlayScreen::UpdateButton() {
    const char* caption = _mapIsShowed ? "基地" : "开始";
    if (Text* t = PlayButtonText.Get()) t->SetText(caption);
    if (Text* t = PlayButtonActiveText.Get()) t->SetText(caption);
}

void PlayScreen::PlayMission(MissionSO* mission) {
    if (!mission) {
        Log::Error("Mission not selected", gameObject());
        return;
    }
    LevelInfoSO* level = mission->GetLevel();
    if (!level) return;
    // Set before Load, so the choice is already in place when the scene change begins.
    MissionController::Selected = mission;
    MainMenuController* menu = MainMenu.Get();
    LoadScreen* loader = menu ? menu->Loader.Get() : nullptr;
    if (!loader) {
        Log::Error("The menu has no load screen", gameObject());
        return;
    }
    loader->Load(level->SceneName);
}

void PlayScreen::PlayDefaultMission() {
    GameConfig* config = GameConfig::Instance.Get();
    // A missing config or default mission ends as null, which PlayMission logs and drops.
    PlayMission(config ? config->DefaultMission.Get() : nullptr);
}
