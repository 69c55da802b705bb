#pragma once
// A highlight that follows the selection of the member on its object or a parent.
#include "frame/ui/SelectableObject.h"

class SelectableObjectEffectBase : public SceneComponent {
public:
    Ref<SelectableObject> OwnerPart;
    void Awake() override;

protected:
    virtual void OnAwake() {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};
