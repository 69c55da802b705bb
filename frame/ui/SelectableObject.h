#pragma once
// A member of a selection group: raises its events and switches its extra objects with the selection.
#include <vector>

#include "frame/ui/ISelectableObject.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class SelectableObjectsController;

class SelectableObject : public SceneComponent, public ISelectableObject {
public:
    SceneEvent<> SelectEvent;
    SceneEvent<> DeselectEvent;
    std::vector<Ref<SceneObject>> Activated;  // on while selected
    bool CanSelect = true;                    // Select() is refused when false
    Ref<SelectableObjectsController> Owner;

    bool IsSelected() const override { return _isSelected; }
    void ISelect() override;
    void IDeselect() override;
    // Ask the group; nothing happens without one.
    void Select();
    void Deselect();
    ISelectableObject* ISelectable();

protected:
    virtual void OnSelected() {}
    virtual void OnDeselected() {}

private:
    bool _isSelected = false;
    ISelectableObject* _iSelectable = nullptr;
};
