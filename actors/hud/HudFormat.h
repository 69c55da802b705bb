#pragma once
// Whole numbers as the HUD prints them: rounded half away from zero, no decimal point.
#include <cmath>
#include <string>

namespace HudFormat {
inline std::string Whole(float value) {
    if (!std::isfinite(value)) return "0";
    long rounded = std::lround(value);
    return std::to_string(rounded == 0 ? 0 : rounded);
}
}  // namespace HudFormat
