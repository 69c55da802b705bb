#pragma once
// One store section (weapons or equipment): a screen with its own tab menu of pages.
#include "frame/ui/TabMenuView.h"
#include "frame/ui/UIScreenView.h"

class ShopSectionScreen : public SceneComponent {
public:
    Ref<TabMenuView> TabMenu;

    void Show(int tabIndex) {
        if (auto* v = GetComponent<Vorn::UISystem::UIScreenView>()) v->Show();
        if (TabMenuView* t = TabMenu.Get()) t->ShowTab(tabIndex);
    }
    void Close() {
        if (auto* v = GetComponent<Vorn::UISystem::UIScreenView>()) v->Hide(true);
    }
};
