/*
 * Offers ready-made hex colours for the logger's optional colour argument, and a conversion for
 * other colours.
 */
#pragma once
#include <string>

#include "platform/core/Math.h"

namespace OrvantisSDK {

struct LogColor {
    static constexpr const char* Red = "#FF0000";
    static constexpr const char* Black = "#000000";
    static constexpr const char* Blue = "#0000FF";
    static constexpr const char* Green = "#00FF00";
    static constexpr const char* Cyan = "#00FFFF";
    static constexpr const char* Gray = "#808080";
    static constexpr const char* Magenta = "#FF00FF";
    static constexpr const char* White = "#FFFFFF";
    // Not the pure #FFFF00: green is 235 and blue is 4.
    static constexpr const char* Yellow = "#FFEB04";
    // "#RRGGBB", upper-case.
    static std::string ColorToHex(Color color);
};

}  // namespace OrvantisSDK
