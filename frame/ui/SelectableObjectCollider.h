#pragma once
// A member selected by a click on the SelectableCollider of its object.
#include "frame/ui/SelectableObject.h"

class SelectableCollider;

class SelectableObjectCollider : public SelectableObject {
public:
    void Awake() override;
    void Start() override;

private:
    Ref<SelectableCollider> _selectableCollider;
};
