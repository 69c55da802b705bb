#pragma once
// A colour and spacing tag for enemy tuning fields in the tools; nothing acts on it at run time.
#include "platform/core/Math.h"

class EnemyParam {
public:
    enum class Colors { White = 0, Red = 1, Green = 2, Blue = 3 };

    explicit EnemyParam(Colors color = Colors::White, float spacing = 0) : Color(color), Spacing(spacing) {}

    Colors Color;
    float Spacing;

    ::Color GetColor() const {
        switch (Color) {
            case Colors::Red: return {1, 0, 0, 1};
            case Colors::Green: return {0, 1, 0, 1};
            case Colors::Blue: return {0, 0, 1, 1};
            default: return {1, 1, 1, 1};
        }
    }
};
