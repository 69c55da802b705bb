/*
 * Splits asking from doing: Select and Deselect pass the request to the owning group, while
 * ISelect and IDeselect carry out the change.
 */
#include "frame/ui/SelectableObject.h"

#include "frame/ui/SelectableObjectsController.h"

void SelectableObject::ISelect() {
    // Set first, so listeners and OnSelected see the new state; the extra objects switch last.
    _isSelected = true;
    SelectEvent.Invoke();
    OnSelected();
    for (auto& o : Activated)
        if (o) o->SetActive(true);
}

void SelectableObject::IDeselect() {
    _isSelected = false;
    DeselectEvent.Invoke();
    OnDeselected();
    for (auto& o : Activated)
        if (o) o->SetActive(false);
}

void SelectableObject::Select() {
    if (Owner && CanSelect) Owner->Select(this);
}

void SelectableObject::Deselect() {
    if (Owner) Owner->Deselect(this);
}

ISelectableObject* SelectableObject::ISelectable() {
    if (!_iSelectable) _iSelectable = this;
    return _iSelectable;
}
