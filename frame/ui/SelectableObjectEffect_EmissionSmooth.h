#pragma once
// Emission glow that fades in at EmissionFadeSpeed after a selection and goes off at once.
#include <vector>

#include "frame/ui/SelectableObjectEffectBase.h"
#include "platform/core/Math.h"
#include "platform/render/Rendering.h"

class SelectableObjectEffect_EmissionSmooth : public SelectableObjectEffectBase {
public:
    Color SelectedEmission{0.38f, 0.38f, 0.38f, 1};
    Color DeselectedEmission{0, 0, 0, 1};
    float EmissionFadeSpeed = 2;  // per second
    bool AutoGetRendererOnAwake = false;
    std::vector<Ref<Renderer>> Renderers;
    void Update() override;

protected:
    void OnAwake() override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    void Switch(bool enabled);
    void Write(Color c);
    int _emissionColorHash = Shader::PropertyToID("_EmissionColor");
    bool _emissionEnabled = false;
    MaterialPropertyBlock _propertyBlock;
    float _emissionPower = 0;
};
