#include "frame/ui/SelectableObjectEffect_Emission.h"

#include "platform/core/Time.h"

namespace {
Color Lerp(Color a, Color b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}
}  // namespace

void SelectableObjectEffect_Emission::OnAwake() {
    if (!AutoGetRendererOnAwake) return;
    Renderers.clear();
    for (Renderer* r : GetComponents<Renderer>()) Renderers.emplace_back(r);
}

void SelectableObjectEffect_Emission::OnSelect() {
    _state = true;
    _emissionPower = 0;
}

void SelectableObjectEffect_Emission::OnDeselect() {
    _state = false;
    _emissionPower = 0;
}

void SelectableObjectEffect_Emission::Write(Color c) {
    // Per renderer, never the shared material: read its block, change the colour, put it back.
    for (auto& r : Renderers) {
        if (!r) continue;
        r->GetPropertyBlock(_propertyBlock);
        _propertyBlock.SetColor(_emissionColorHash, c);
        r->SetPropertyBlock(_propertyBlock);
    }
}

void SelectableObjectEffect_Emission::Update() {
    if (Renderers.empty()) return;
    if (_state) {
        _emissionPower = Mathf::MoveTowards(_emissionPower, 1, Time::deltaTime());
        Write(Lerp(DeselectedEmission, SelectedEmission, Mathf::Clamp01(_emissionPower)));
    } else {
        Write(DeselectedEmission);
    }
}
