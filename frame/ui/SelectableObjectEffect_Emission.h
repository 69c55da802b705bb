#pragma once
// Emission glow on the renderers while the member is selected: rises over a second, off when deselected.
#include <vector>

#include "frame/ui/SelectableObjectEffectBase.h"
#include "platform/core/Math.h"
#include "platform/render/Rendering.h"

class SelectableObjectEffect_Emission : public SelectableObjectEffectBase {
public:
    Color SelectedEmission{0.38f, 0.38f, 0.38f, 1};
    Color DeselectedEmission{0, 0, 0, 1};
    bool AutoGetRendererOnAwake = false;
    std::vector<Ref<Renderer>> Renderers;
    void Update() override;

protected:
    void OnAwake() override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    void Write(Color c);
    int _emissionColorHash = Shader::PropertyToID("_EmissionColor");
    bool _state = false;
    MaterialPropertyBlock _propertyBlock;
    float _emissionPower = 0;
};
