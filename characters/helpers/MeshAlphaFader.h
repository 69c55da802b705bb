#pragma once
// Fades one material slot of a renderer between two colours through a per-renderer override, so the
// shared material (and every other renderer using it) stays as it is.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Rendering.h"

class MeshAlphaFader : public SceneComponent {
public:
    bool IsEnabled = false;
    bool GetEnabledColorOnStart = true;
    Ref<Renderer> GetRenderer;
    int MaterialIndex = 0;
    std::string PropertyName = "_Color";
    Color EnabledColor{1, 1, 1, 1};
    Color DisableColor{0, 0, 0, 0};
    float TransitionTime = 1;

    void Awake() override;
    void Update() override;
    // Only set the goal; the colour moves from the next frame on.
    void Enable() { IsEnabled = true; }
    void Disable() { IsEnabled = false; }
    float power() const { return _power; }

private:
    void Apply(float power);
    int _propertyId = -1;
    float _power = 0;
};
