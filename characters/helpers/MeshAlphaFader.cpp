/*
 * Moves _power between 0 and 1 towards the goal set by IsEnabled and blends the two colours by it.
 * Awake resolves the property id that Apply needs and jumps straight to the starting goal.
 */
#include "characters/helpers/MeshAlphaFader.h"

#include "platform/core/Time.h"

void MeshAlphaFader::Awake() {
    _propertyId = Shader::PropertyToID(PropertyName);
    if (GetEnabledColorOnStart && GetRenderer)
        if (auto m = GetRenderer->sharedMaterial()) EnabledColor = m->GetColor(_propertyId);
    _power = IsEnabled ? 1.0f : 0.0f;
    Apply(_power);
}

void MeshAlphaFader::Update() {
    const float target = IsEnabled ? 1.0f : 0.0f;
    // MoveTowards stops exactly on its target, so this equality ends the writes once a fade is
    // done.
    if (_power == target) return;
    // A zero (or negative) time means no fade at all, not a step away from the goal.
    const float step = TransitionTime > 0 ? Time::deltaTime() / TransitionTime : 1.0f;
    // With TransitionTime 2 and frames of 0.5 s the step is 0.25, a full fade in four frames.
    _power = Mathf::MoveTowards(_power, target, step);
    Apply(_power);
}

void MeshAlphaFader::Apply(float power) {
    if (!GetRenderer) return;
    const float p = Mathf::Clamp01(power);
    const Color c{DisableColor.r + (EnabledColor.r - DisableColor.r) * p,
                  DisableColor.g + (EnabledColor.g - DisableColor.g) * p,
                  DisableColor.b + (EnabledColor.b - DisableColor.b) * p,
                  DisableColor.a + (EnabledColor.a - DisableColor.a) * p};
    MaterialPropertyBlock block;
    // Reading the slot's block first keeps its other overrides, which SetPropertyBlock would
    // otherwise replace.
    GetRenderer->GetPropertyBlock(block, MaterialIndex);
    block.SetColor(_propertyId, c);
    GetRenderer->SetPropertyBlock(block, MaterialIndex);
}
