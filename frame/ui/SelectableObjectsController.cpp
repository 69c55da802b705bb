/*
 * Coordinates a group of selectable objects through their Owner link and two events. Awake and
 * RegItem claim members, and Select clears the whole group before it marks one, so listeners hear
 * the deselections first. Empty references in the list are skipped.
 */
#include "frame/ui/SelectableObjectsController.h"

#include "frame/ui/SelectableObject.h"

void SelectableObjectsController::Awake() {
    if (AutoFindOnAwake) {
        Objects.clear();
        for (SelectableObject* o : GetComponentsInChildren<SelectableObject>(true)) Objects.emplace_back(o);
    }
    for (auto& o : Objects)
        if (o) o->Owner = this;
}

void SelectableObjectsController::OnDisable() {
    if (DeselectOnDisable) DeselectsAll();
}

void SelectableObjectsController::Select(SelectableObject* member) {
    // The flag starts false, so Select does nothing until it is set, and leaves the current
    // selection alone.
    if (!_isEnabled) return;
    DeselectsAll();
    // A copy: a listener may register or drop members while we walk.
    auto members = Objects;
    // Null or an unlisted member matches nothing here, so such a call only clears the selection.
    for (auto& o : members) {
        if (!o || o.Get() != member) continue;
        o->ISelect();
        SelectEvent.Invoke(member);
    }
}

void SelectableObjectsController::Deselect(SelectableObject* member) {
    if (!member) return;
    member->IDeselect();
    DeselectEvent.Invoke(member);
}

void SelectableObjectsController::DeselectsAll() {
    auto members = Objects;
    for (auto& o : members) {
        if (!o) continue;
        o->IDeselect();
        DeselectEvent.Invoke(o.Get());
    }
}

void SelectableObjectsController::RegItem(SelectableObject* member) {
    if (!member) return;
    if (IndexOf(member) >= 0) {
        member->Owner = this;
        return;
    }
    // The old group deselects the member and raises its own event while it is still the owner.
    if (SelectableObjectsController* previous = member->Owner.Get(); previous && previous != this)
        previous->Deselect(member);
    member->Owner = this;
    Objects.emplace_back(member);
}

void SelectableObjectsController::EnableSelection(bool enable) {
    _isEnabled = enable;
    if (!enable) DeselectsAll();
}

void SelectableObjectsController::DeleteObjects() {
    for (auto& o : Objects)
        if (o) Destroy(o->gameObject());
    Objects.clear();
}

int SelectableObjectsController::IndexOf(const SelectableObject* member) const {
    if (!member) return -1;
    for (size_t i = 0; i < Objects.size(); ++i)
        if (Objects[i].Get() == member) return static_cast<int>(i);
    return -1;
}
