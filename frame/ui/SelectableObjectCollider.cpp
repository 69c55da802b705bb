#include "frame/ui/SelectableObjectCollider.h"

#include "frame/ui/SelectableCollider.h"
#include "frame/ui/SelectableObjectsController.h"

void SelectableObjectCollider::Awake() { _selectableCollider = GetComponent<SelectableCollider>(); }

void SelectableObjectCollider::Start() {
    if (!_selectableCollider) return;
    // Straight to the group: a tap on the collider does not consult CanSelect. The owner is read at
    // the click, so a member registered after start still works.
    _selectableCollider->ClickEvent.AddListener(this, [this] {
        if (Owner) Owner->Select(this);
    });
}
