/*
 * Moves Power towards 1 or 0 each frame, scales the light by it, and then hands the shader its
 * values in LateUpdate, after Power has settled for the frame.
 */
#include "combat/effects/NightVisionImageEffect.h"

#include <algorithm>

#include "platform/core/Time.h"

NightVisionImageEffect::NightVisionImageEffect() : ImageEffect("Copy") {}

void NightVisionImageEffect::Awake() {
    // The light's starting intensity is its full brightness; Update overwrites it from then on.
    if (Light* l = NVLight.Get()) _lightIntensity = l->intensity;
}

void NightVisionImageEffect::Update() {
    const float step = Time::deltaTime() * PowerSpeed;
    // At PowerSpeed 2 a full fade takes half a second.
    Power = IsActive ? std::min(1.0f, Power + step) : std::max(0.0f, Power - step);
    if (Light* l = NVLight.Get()) l->intensity = std::clamp(Power, 0.0f, 1.0f) * _lightIntensity;
}

void NightVisionImageEffect::LateUpdate() { PrepareImage(); }

void NightVisionImageEffect::PrepareImage() {
    if (NVShader.empty()) {
        passName = "Copy";
        return;
    }
    // The material is reused until the shader name changes.
    if (!_material || _material->shader != NVShader) _material = std::make_shared<Material>(NVShader);
    _material->SetFloat("_LensRadius", LensRadius);
    _material->SetVector("_Luminance", {Luminance, Luminance, Luminance, Luminance});
    _material->SetColor("_VisionColor", VisionColor);
    _material->SetFloat("_Power", Power);
    passName = NVShader;
    material = _material;
}
