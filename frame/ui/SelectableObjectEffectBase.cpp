/*
 * Binds the effect to the nearest member's events, then calls OnAwake even when no member was
 * found.
 */
#include "frame/ui/SelectableObjectEffectBase.h"

void SelectableObjectEffectBase::Awake() {
    OwnerPart = GetComponentInParent<SelectableObject>(true);
    if (SelectableObject* part = OwnerPart.Get()) {
        part->SelectEvent.AddListener(this, [this] { OnSelect(); });
        part->DeselectEvent.AddListener(this, [this] { OnDeselect(); });
    }
    OnAwake();
}
