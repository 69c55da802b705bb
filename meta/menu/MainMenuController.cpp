/*
 * Handles the menu's tab choices and saves the scene when the loader announces a load. Start opens
 * the default tab after Awake has connected the tab listener, so OnTabSelect can hear that first
 * choice as well.
 */
#include "meta/menu/MainMenuController.h"

#include "frame/SceneSaveManager.h"
#include "meta/menu/EquipStoreScreen.h"
#include "meta/menu/PlayScreen.h"
#include "platform/core/Log.h"

void MainMenuController::Awake() {
    if (TabMenuView* t = Tabs.Get()) {
        t->SelectEvent.AddListener(this, [this](int i) { OnTabSelect(i); });
    }
}

void MainMenuController::Start() {
    if (TabMenuView* t = Tabs.Get()) t->ShowDefaultTab();
    if (LoadScreen* l = Loader.Get()) l->PrepareLoadEvent.AddListener(this, [this] { OnSceneLoaderPrepare(); });
}

void MainMenuController::OnSceneLoaderPrepare() {
    if (SceneSaveManager* s = SceneSaveManager::Instance.Get())
        s->Save();
    else
        Log::Warning("Save manager is null", gameObject());
}

void MainMenuController::OnTabSelect(int tabIndex) {
    ::PlayScreen* play = PlayScreen.Get();
    if (!play) return;
    auto* tab = play->GetComponent<TabMenuControlledView>();
    TabMenuButton* button = tab ? tab->Item() : nullptr;
    // Choosing the play tab while its screen is already up calls Switch. Arriving from another tab
    // does not.
    if (button && tabIndex == button->Index() && play->IsShowed()) play->Switch();
}

void MainMenuController::ShowDefaultScreen() {
    ::PlayScreen* play = PlayScreen.Get();
    if (!play) return;
    // A hidden play screen only gets its tab opened. One that is up is switched away from the map,
    // and if the map is not showing nothing changes.
    if (!play->IsShowed())
        play->ShowTab();
    else if (play->MapIsShowed())
        play->Switch();
}

void MainMenuController::ShowStore() {
    if (::StoreScreen* s = StoreScreen.Get()) s->Show();
}
