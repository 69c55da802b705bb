#pragma once
// Switches the fresnel outline of the renderers with the selection.
#include <vector>

#include "frame/ui/SelectableObjectEffectBase.h"
#include "platform/render/Rendering.h"

class SelectableObjectEffect_Outline : public SelectableObjectEffectBase {
public:
    bool AutoGetRendererOnAwake = false;
    std::vector<Ref<Renderer>> Renderers;
    // Kept for content that sets them; the outline is a plain switch.
    float ChangeTime = 0.2f;
    float PowerNormal = 1;
    float PowerHiden = 10;

protected:
    void OnAwake() override;
    void OnSelect() override { Switch(true); }
    void OnDeselect() override { Switch(false); }

private:
    void Switch(bool enabled);
    int _fresnelEnableHash = Shader::PropertyToID("_FresnelEnable");
    bool _enabled = false;
    MaterialPropertyBlock _propertyBlock;
};
