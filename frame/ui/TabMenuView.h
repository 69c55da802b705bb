#pragma once
// A row of tab buttons with one selected tab; each button is paired by position with a controlled view.
#include <vector>

#include "frame/ui/TabMenuButton.h"
#include "frame/ui/TabMenuControlledView.h"

class TabMenuView : public SceneComponent {
public:
    int SelectedIndex = -1;
    int StartTabIndex = -1;
    int DefaultTabIndex = -1;
    bool GetItemsOnAwake = false;
    Ref<RectTransform> ContentRoot;
    std::vector<Ref<TabMenuButton>> ItemViews;
    bool GetControlledOnAwake = false;
    Ref<RectTransform> ControlledRoot;
    std::vector<Ref<TabMenuControlledView>> ControlledViews;
    SceneEvent<int> SelectEvent;

    void ShowTab(int index);
    void ShowDefaultTab() { ShowTab(DefaultTabIndex); }
    void AddTab(TabMenuButton* button);
    void Awake() override;

private:
    void Bind(TabMenuButton* button, int index);
};
