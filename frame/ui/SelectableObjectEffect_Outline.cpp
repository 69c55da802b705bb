/*
 * Turns a shader flag on or off through property blocks, leaving the materials themselves alone.
 */
#include "frame/ui/SelectableObjectEffect_Outline.h"

void SelectableObjectEffect_Outline::OnAwake() {
    if (AutoGetRendererOnAwake) {
        Renderers.clear();
        for (Renderer* r : GetComponents<Renderer>()) Renderers.emplace_back(r);
    }
    _propertyBlock = MaterialPropertyBlock();
}

void SelectableObjectEffect_Outline::Switch(bool enabled) {
    _enabled = enabled;
    for (auto& r : Renderers) {
        if (!r) continue;
        // Reads the renderer's current block first, because setting a block replaces the whole of
        // it and other overrides would be lost.
        r->GetPropertyBlock(_propertyBlock);
        _propertyBlock.SetFloat(_fresnelEnableHash, enabled ? 1.0f : 0.0f);
        r->SetPropertyBlock(_propertyBlock);
    }
}
