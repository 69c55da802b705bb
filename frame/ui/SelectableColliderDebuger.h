#pragma once
// Logs every event of the SelectableCollider on its object, with the object as context.
#include "platform/core/Object.h"

class SelectableCollider;

class SelectableColliderDebuger : public SceneComponent {
public:
    void Awake() override;

private:
    Ref<SelectableCollider> _selectableCollider;
};
