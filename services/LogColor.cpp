/*
 * Turns a colour into hex text, ignoring alpha.
 */
#include "services/LogColor.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace OrvantisSDK {

std::string LogColor::ColorToHex(Color c) {
    // Clamps first; 0.5 gives 127.5, rounds to 128 and prints 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

}  // namespace OrvantisSDK
