#include "frame/ui/SelectableObjectEffect_EmissionSmooth.h"

#include "platform/core/Time.h"

void SelectableObjectEffect_EmissionSmooth::OnAwake() {
    if (AutoGetRendererOnAwake) {
        Renderers.clear();
        for (Renderer* r : GetComponents<Renderer>()) Renderers.emplace_back(r);
    }
    _propertyBlock = MaterialPropertyBlock();
}

void SelectableObjectEffect_EmissionSmooth::OnSelect() { Switch(true); }
void SelectableObjectEffect_EmissionSmooth::OnDeselect() { Switch(false); }

void SelectableObjectEffect_EmissionSmooth::Switch(bool enabled) {
    _emissionEnabled = enabled;
    _emissionPower = 0;
    Write(DeselectedEmission);
}

void SelectableObjectEffect_EmissionSmooth::Write(Color c) {
    for (auto& r : Renderers) {
        if (!r) continue;
        r->GetPropertyBlock(_propertyBlock);
        _propertyBlock.SetColor(_emissionColorHash, c);
        r->SetPropertyBlock(_propertyBlock);
    }
}

void SelectableObjectEffect_EmissionSmooth::Update() {
    if (!_emissionEnabled) return;
    _emissionPower = Mathf::MoveTowards(_emissionPower, 1, EmissionFadeSpeed * Time::deltaTime());
    const float t = Mathf::Clamp01(_emissionPower);
    const Color& a = DeselectedEmission;
    const Color& b = SelectedEmission;
    Write(Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t));
}
