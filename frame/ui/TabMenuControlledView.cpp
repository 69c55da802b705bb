/*
 * Ties a view to one tab button through the button's ChangeEvent: a change runs the view's hook
 * first, then its public event. Show only clicks the button, and the view reacts when the
 * resulting change comes back.
 */
#include "frame/ui/TabMenuControlledView.h"

#include "frame/ui/TabMenuButton.h"
#include "frame/ui/UIScreenView.h"

void TabMenuControlledView::Unbind() {
    if (TabMenuButton* b = _item.Get(); b && _listener) b->ChangeEvent.RemoveListener(_listener);
    _listener = 0;
}

void TabMenuControlledView::Init(TabMenuButton* button) {
    // Drops the earlier subscription, so a repeated Init never leaves the view listening twice.
    Unbind();
    _item = button;
    if (button)
        _listener = button->ChangeEvent.AddListener(this, [this](bool active) {
            if (active) {
                OnActive();
                ShowEvent.Invoke();
            } else {
                OnDeactive();
                CloseEvent.Invoke();
            }
        });
    OnInit();
}

void TabMenuControlledView::Show() {
    if (TabMenuButton* b = _item.Get()) b->Click();
}

void TabMenuControlledView::OnDestroy() { Unbind(); }

void TabMenuControlledUIScreen::OnInit() {
    if (auto* v = GetComponent<Vorn::UISystem::UIScreenView>()) v->Hide(true);
}

void TabMenuControlledUIScreen::OnActive() {
    if (auto* v = GetComponent<Vorn::UISystem::UIScreenView>()) v->Show();
}
