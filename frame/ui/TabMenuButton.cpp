/*
 * Stores a tab's place in its menu, swaps its two looks and raises its state events.
 */
#include "frame/ui/TabMenuButton.h"

#include "frame/ui/TabMenuView.h"

void TabMenuButton::Initialization(TabMenuView* owner, int index) {
    _owner = owner;
    _index = index;
}

void TabMenuButton::SetState(bool active, bool notification) {
    const bool changed = active != _isActive;
    _isActive = active;
    if (Normal) Normal->SetActive(!active);
    if (Active) Active->SetActive(active);
    if (!notification) return;
    if (active)
        ActiveEvent.Invoke();
    else
        DeactiveEvent.Invoke();
    // Unlike the two events above, this one stays silent when the state is repeated.
    if (changed) ChangeEvent.Invoke(_isActive);
}
