/*
 * Keeps four fade values on the component and pushes them into the renderer's property block.
 * Awake applies the fields as they stand, while InitFromRenderer first fills them from the block
 * or the shared material. Both end in UpdateMaterial, which must run again after a field changes.
 */
#include "combat/effects/DiffuseFadeController.h"

DiffuseFadeController::DiffuseFadeController()
    : _fadeLineId(Shader::PropertyToID("_FadeLineCoordinate")),
      _fadeLengthId(Shader::PropertyToID("_FadeLength")),
      _colorId(Shader::PropertyToID("_Color")),
      _fadeColorId(Shader::PropertyToID("_FadeColor")) {}

void DiffuseFadeController::Awake() {
    _renderer = GetComponent<Renderer>();
    _propertyBlock = std::make_unique<MaterialPropertyBlock>();
    UpdateMaterial();
}

void DiffuseFadeController::UpdateMaterial() {
    Renderer* r = _renderer.Get();
    if (!r || !_propertyBlock) return;
    // The block is read back first, so that properties set on it elsewhere survive the write.
    r->GetPropertyBlock(*_propertyBlock);
    _propertyBlock->SetFloat(_fadeLineId, Height);
    _propertyBlock->SetFloat(_fadeLengthId, Fade);
    _propertyBlock->SetColor(_colorId, MainColor);
    _propertyBlock->SetColor(_fadeColorId, FadeColor);
    r->SetPropertyBlock(*_propertyBlock);
}

void DiffuseFadeController::InitFromRenderer() {
    // This may be called before Awake has run, so it fetches what Awake would.
    if (!_renderer) _renderer = GetComponent<Renderer>();
    if (!_propertyBlock) _propertyBlock = std::make_unique<MaterialPropertyBlock>();
    Renderer* r = _renderer.Get();
    if (!r) return;
    // Values are taken once; later calls only apply the fields, so the material must be in place
    // at the first call.
    if (!IsInited) {
        IsInited = true;
        r->GetPropertyBlock(*_propertyBlock);
        Height = _propertyBlock->GetFloat(_fadeLineId);
        Fade = _propertyBlock->GetFloat(_fadeLengthId);
        MainColor = _propertyBlock->properties().Has(_colorId) ? _propertyBlock->GetColor(_colorId) : Color(0, 0, 0, 0);
        FadeColor = _propertyBlock->properties().Has(_fadeColorId) ? _propertyBlock->GetColor(_fadeColorId) : Color(0, 0, 0, 0);
        const std::shared_ptr<Material> shared = r->sharedMaterial();
        if (shared) {
            // Awake may already have written the zero defaults into the block, so zero alpha, not
            // absence, marks a colour as unset.
            if (MainColor.a == 0) MainColor = shared->GetColor(_colorId);
            if (FadeColor.a == 0) FadeColor = shared->GetColor(_fadeColorId);
            if (Height == 0 && Fade == 0) {
                Height = shared->GetFloat(_fadeLineId);
                Fade = shared->GetFloat(_fadeLengthId);
            }
        }
    }
    UpdateMaterial();
}
