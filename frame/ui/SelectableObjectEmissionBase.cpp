/*
 * Gathers renderers, blends between two emission colours and writes a colour to each live renderer
 * through one reused property block.
 */
#include "frame/ui/SelectableObjectEmissionBase.h"

void SelectableObjectEmissionBase::CollectRenderers() {
    if (!AutoGetRendererOnAwake) return;
    Renderers.clear();
    for (Renderer* r : GetComponents<Renderer>()) Renderers.emplace_back(r);
}

void SelectableObjectEmissionBase::Write(Color c) {
    for (auto& r : Renderers) {
        if (!r) continue;
        // Loads this renderer's own block first, so only the emission entry changes and its other
        // overrides go back with it.
        r->GetPropertyBlock(_propertyBlock);
        _propertyBlock.SetColor(_emissionColorHash, c);
        r->SetPropertyBlock(_propertyBlock);
    }
}

Color SelectableObjectEmissionBase::Blend(float t) const {
    t = Mathf::Clamp01(t);
    const Color& a = DeselectedEmission;
    const Color& b = SelectedEmission;
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}
