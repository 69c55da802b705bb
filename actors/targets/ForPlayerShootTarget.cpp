/*
 * Keeps the target's place in the PlayerShootTargets list in step with its state and announces
 * selection through events. Registering joins the list; disabling the target or its component
 * leaves it.
 */
#include "actors/targets/ForPlayerShootTarget.h"

#include "actors/targets/PlayerShootTargets.h"

void ForPlayerShootTarget::SelectTarget() {
    IsSelected = true;
    SelectedEvent.Invoke();
    ChangeSelectionEvent.Invoke(true);
}

void ForPlayerShootTarget::DeselectTarget() {
    IsSelected = false;
    DeselectedEvent.Invoke();
    ChangeSelectionEvent.Invoke(false);
}

void ForPlayerShootTarget::OnRegistered() {
    _forPlayerShootTargets = PlayerShootTargets::Find();
    DeselectTarget();
    // A dead target re-enabled (a scene record restore) must not come back as selectable.
    if (_forPlayerShootTargets && Active() && !_forPlayerShootTargets->Contains(this)) _forPlayerShootTargets->Add(this);
}

void ForPlayerShootTarget::OnRemoved() { LeaveList(); }

void ForPlayerShootTarget::OnDisableTarget() { LeaveList(); }

// May run twice, for the target and then for its component, so the deselect events can repeat.
void ForPlayerShootTarget::LeaveList() {
    if (PlayerShootTargets* list = _forPlayerShootTargets.Get()) list->Remove(this);
    DeselectTarget();
}
