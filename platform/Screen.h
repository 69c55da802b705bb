#pragma once
// The size of the surface the game draws to, in pixels (origin bottom-left, y up), its dpi and the safe area.
// Headless runs keep a fixed default size; the window backend updates it on open and on resize.
#include "platform/Math.h"

class Screen {
public:
    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 720;
    static constexpr float FallbackDpi = 160;

    static int width();
    static int height();
    // Never 0: an unknown dpi reads as 160.
    static float dpi();
    // The part of the screen free of notches and rounded corners; the whole screen unless set.
    static Rect safeArea();

    // Backends and tests. Sizes below 1 pixel are raised to 1.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area);
    static void ClearSafeArea();
    static void ResetToDefaults();
    // Older spellings, kept so both callers build.
    static void Reset() { ResetToDefaults(); }
    static void ResetSafeArea() { ClearSafeArea(); }
};
