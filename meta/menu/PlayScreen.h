#pragma once
// The play tab: the levels map and the home base, one shown at a time, and the start of a mission.
#include "frame/ui/UIScreenView.h"
#include "levels/MissionSO.h"
#include "platform/ui/Ui.h"

class MainMenuController;

class PlayScreen : public SceneComponent {
public:
    Ref<Text> PlayButtonText, PlayButtonActiveText;
    Ref<Vorn::UISystem::UIScreenView> MapScreen;
    Ref<Vorn::UISystem::UIScreenView> BaseScreen;
    Ref<MainMenuController> MainMenu;

    bool MapIsShowed() const { return _mapIsShowed; }
    void PlayMission(MissionSO* mission);
    void PlayDefaultMission();
    void ShowTab();
    void Switch();
    void ShowMap();
    void ShowMapForce();
    void ShowBase();
    bool IsShowed();

private:
    void UpdateButton();
    bool _mapIsShowed = false;
};
