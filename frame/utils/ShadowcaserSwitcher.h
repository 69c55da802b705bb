/*
 * Writes one of two configured shadow modes to the listed renderers. Enable and Disable differ
 * only in the mode they hand to Apply, which skips references that are empty.
 */
#pragma once
// Switches shadow casting of a set of renderers between two modes.
#include <vector>

#include "platform/render/Rendering.h"

class ShadowcaserSwitcher : public SceneComponent {
public:
    std::vector<Ref<Renderer>> Renderers;
    ShadowCastingMode EnabledState = ShadowCastingMode::On;
    ShadowCastingMode DisabledState = ShadowCastingMode::Off;

    void Enable() { Apply(EnabledState); }
    void Disable() { Apply(DisabledState); }

private:
    void Apply(ShadowCastingMode mode) {
        for (auto& r : Renderers)
            if (Renderer* renderer = r.Get()) renderer->shadowCastingMode = mode;
    }
};
