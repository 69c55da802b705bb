#pragma once
// Development builds (the Debug configuration) carry the service layer's diagnostics and its debug panel.
// The component hides its object whenever it starts or is enabled outside a development build.
#include "platform/core/Object.h"

namespace OrvantisSDK {

class DevelopmentBuild final : public SceneComponent {
public:
#ifdef RIDGELINE_DEV_TOOLS
    static constexpr bool IsDevelopmentBuild = true;
#else
    static constexpr bool IsDevelopmentBuild = false;
#endif
    void Start() override { Apply(); }
    void OnEnable() override { Apply(); }

private:
    void Apply() {
        if (!IsDevelopmentBuild) gameObject()->SetActive(false);
    }
};

}  // namespace OrvantisSDK
