/*
 * Writes emission only while selected, unlike a constant refresh, so Switch itself must write the
 * deselected value.
 */
#include "frame/ui/SelectableObjectEffect_EmissionSmooth.h"

#include "platform/core/Time.h"

void SelectableObjectEffect_EmissionSmooth::OnAwake() {
    CollectRenderers();
    _propertyBlock = MaterialPropertyBlock();
}

void SelectableObjectEffect_EmissionSmooth::OnSelect() { Switch(true); }
void SelectableObjectEffect_EmissionSmooth::OnDeselect() { Switch(false); }

void SelectableObjectEffect_EmissionSmooth::Switch(bool enabled) {
    _emissionEnabled = enabled;
    _emissionPower = 0;
    // Update stops after deselection, so without this write the last glow would remain.
    Write(DeselectedEmission);
}

void SelectableObjectEffect_EmissionSmooth::Update() {
    if (!_emissionEnabled) return;
    // At a speed of 2 the fade takes half a second.
    _emissionPower = Mathf::MoveTowards(_emissionPower, 1, EmissionFadeSpeed * Time::deltaTime());
    Write(Blend(_emissionPower));
}
