#pragma once
// Screen size, dpi and safe area in pixels, origin bottom-left. The window backend (or a test) sets them.
#include "platform/core/Math.h"

class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    // Never 0: desktops that report nothing get 160.
    static float dpi() { return s_dpi > 0 ? s_dpi : 160.0f; }
    // The whole screen unless a safe area was injected.
    static Rect safeArea() { return s_hasSafeArea ? s_safeArea : Rect(0, 0, float(s_width), float(s_height)); }

    static void SetSize(int w, int h) {
        s_width = w > 0 ? w : 1;
        s_height = h > 0 ? h : 1;
    }
    static void SetDpi(float d) { s_dpi = d; }
    static void SetSafeArea(Rect area) {
        s_safeArea = area;
        s_hasSafeArea = true;
    }
    static void ResetSafeArea() { s_hasSafeArea = false; }
    static void Reset() {
        SetSize(1920, 1080);
        s_dpi = 0;
        s_hasSafeArea = false;
    }

private:
    static inline int s_width = 1920;
    static inline int s_height = 1080;
    static inline float s_dpi = 0;
    static inline Rect s_safeArea;
    static inline bool s_hasSafeArea = false;
};
