#pragma once
// Night vision on a camera: the image goes green and bright inside a lens, fading in and out with a light
// that shines while it is on. Scenes switch it by events or animation.
#include <string>

#include "platform/render/Rendering.h"

class NightVisionImageEffect : public ImageEffect {
public:
    NightVisionImageEffect();
    std::string NVShader = "Vision";  // the pass; empty: the image is copied unchanged
    Ref<Light> NVLight;
    bool IsActive = false;
    float PowerSpeed = 2;
    float Power = 1;
    Color VisionColor{0, 1, 0, 1};
    float LensRadius = 0.84f;
    float Luminance = 0.44f;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void SetActive(bool active) { IsActive = active; }
    void Enable() { IsActive = true; }
    void Disable() { IsActive = false; }

private:
    // Hands the pass and its values to the camera's image step.
    void PrepareImage();
    float _lightIntensity = 1;
    std::shared_ptr<Material> _material;
};
