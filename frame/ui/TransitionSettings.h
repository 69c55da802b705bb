#pragma once
// How a screen comes in and goes out: slide from a side, fade, or both, with an easing curve.
#include "platform/core/Assets.h"

namespace Vorn::UISystem {

enum class AnimType { Immediate = 0, Fade = 2, Motion = 4 };
inline AnimType operator|(AnimType a, AnimType b) { return AnimType(int(a) | int(b)); }
inline bool HasFlag(AnimType value, AnimType flag) { return (int(value) & int(flag)) != 0; }

enum class SideType { Left = 0, Right = 1, Top = 2, Down = 3 };

struct TransitionSettings {
    AnimType Animation = AnimType::Fade;
    SideType Side = SideType::Left;
    float Duration = 0.25f;
    ::Curve Curve;
    bool CrossFade = false;

    TransitionSettings() = default;
    // A copy of a screen's effective settings, field by field.
    explicit TransitionSettings(const TransitionSettings* source) {
        if (source) *this = *source;
    }
    void Read(const Json& j);
};

class TransitionSettingsSO : public DataAsset {
public:
    TransitionSettings Settings;
    void Read(const Json& j) override { Settings.Read(j.contains("Settings") ? j["Settings"] : j); }
};

}  // namespace Vorn::UISystem
