/*
 * Runs a row of tabs in which button clicks and direct calls end in ShowTab. Awake can gather
 * buttons and views, then resets and binds the buttons, pairs the views and opens the start tab.
 */
#include "frame/ui/TabMenuView.h"

#include "platform/core/Log.h"

void TabMenuView::Bind(TabMenuButton* button, int index) {
    button->Initialization(this, index);
    button->ClickEvent.AddListener(this, [this](int i) { ShowTab(i); });
}

void TabMenuView::Awake() {
    if (GetItemsOnAwake && ContentRoot)
        for (TabMenuButton* b : ContentRoot->gameObject()->GetComponentsInChildren<TabMenuButton>(false))
            ItemViews.emplace_back(b);
    if (GetControlledOnAwake && ControlledRoot)
        for (TabMenuControlledView* v : ControlledRoot->gameObject()->GetComponentsInChildren<TabMenuControlledView>(true))
            ControlledViews.emplace_back(v);
    for (size_t i = 0; i < ItemViews.size(); ++i)
        if (TabMenuButton* b = ItemViews[i].Get()) {
            // Runs before the views subscribe in Init, so this reset doesn't reach them.
            b->Deactivate(true);
            Bind(b, int(i));
        }
    for (size_t i = 0; i < ItemViews.size() && i < ControlledViews.size(); ++i)
        if (ItemViews[i] && ControlledViews[i]) ControlledViews[i]->Init(ItemViews[i].Get());
    if (StartTabIndex >= 0) ShowTab(StartTabIndex);
}

void TabMenuView::ShowTab(int index) {
    // A negative index means no tab: the buttons are deactivated and SelectEvent stays silent.
    if (index < 0) {
        for (auto& b : ItemViews)
            if (b) b->Deactivate(true);
        SelectedIndex = -1;
        return;
    }
    if (index >= int(ItemViews.size())) {
        Log::Error("Tab " + std::to_string(index) + " not exist", gameObject());
        return;
    }
    // The old tab goes off before the new one goes on, so its view closes first. Showing the
    // current tab again therefore closes and reopens its view.
    for (auto& b : ItemViews)
        if (b && b->IsActive()) b->Deactivate(true);
    if (TabMenuButton* b = ItemViews[size_t(index)].Get()) b->Activate(true);
    SelectedIndex = index;
    SelectEvent.Invoke(index);
}

void TabMenuView::AddTab(TabMenuButton* button) {
    if (!button) return;
    for (auto& b : ItemViews)
        if (b.Get() == button) return;
    ItemViews.emplace_back(button);
    Bind(button, int(ItemViews.size()) - 1);
}
