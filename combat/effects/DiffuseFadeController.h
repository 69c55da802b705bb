#pragma once
// Hides a model below or above a moving line through the fade shader, for this renderer only: its values
// go into the renderer's property block and override the shared material's.
#include "platform/render/Rendering.h"

class DiffuseFadeController : public SceneComponent {
public:
    DiffuseFadeController();
    float Height = 0;  // the fade line's world height
    float Fade = 0;    // the length of the blend across the line
    Color MainColor{0, 0, 0, 0};
    Color FadeColor{0, 0, 0, 0};
    bool IsInited = false;

    void Awake() override;
    void UpdateMaterial();
    // What an editor does on first showing the component: take the values from the renderer's block, a
    // colour with no alpha and an unset line from the shared material, then apply them. Content built in
    // code calls it after adding the renderer's material.
    void InitFromRenderer();

private:
    Ref<Renderer> _renderer;
    std::unique_ptr<MaterialPropertyBlock> _propertyBlock;
    int _fadeLineId, _fadeLengthId, _colorId, _fadeColorId;
};
