#pragma once
// What the emission effects share: the colours, the renderers, and writing one colour to each renderer's
// own property block (never the shared material).
#include <vector>

#include "frame/ui/SelectableObjectEffectBase.h"
#include "platform/core/Math.h"
#include "platform/render/Rendering.h"

class SelectableObjectEmissionBase : public SelectableObjectEffectBase {
public:
    Color SelectedEmission{0.38f, 0.38f, 0.38f, 1};
    Color DeselectedEmission{0, 0, 0, 1};
    bool AutoGetRendererOnAwake = false;
    std::vector<Ref<Renderer>> Renderers;

protected:
    // With AutoGetRendererOnAwake, the renderers on this object replace the list.
    void CollectRenderers();
    void Write(Color c);
    // The colour `t` of the way from the deselected to the selected one (clamped to 0..1).
    Color Blend(float t) const;

    int _emissionColorHash = Shader::PropertyToID("_EmissionColor");
    MaterialPropertyBlock _propertyBlock;
    float _emissionPower = 0;
};
