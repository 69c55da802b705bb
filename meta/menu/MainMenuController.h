#pragma once
// The menu scene's tab menu (play, store, equipment, achievements, a locked tab): wires the tabs, saves the
// scene's objects before any scene change, and opens the default screen or the store.
#include "frame/LoadScreen.h"
#include "frame/ui/TabMenuView.h"

class PlayScreen;
class StoreScreen;
class PlayerEquipmentScreen;

class MainMenuController : public SceneComponent {
public:
    Ref<LoadScreen> Loader;
    int ShowMapAsDefaultAfterLevel = 5;
    Ref<TabMenuView> Tabs;
    Ref<TabMenuControlledView> LockedScreen, AchievsScreen;
    Ref<::PlayScreen> PlayScreen;
    Ref<::StoreScreen> StoreScreen;
    Ref<PlayerEquipmentScreen> EquipmentScreen;

    void Awake() override;
    void Start() override;
    void OnTabSelect(int tabIndex);
    void ShowDefaultScreen();
    void ShowStore();
    void OnSceneLoaderPrepare();

private:
    bool _playWasShowed = false;
};
