#pragma once
// The window's last drawn frame for window tests: pixels counted in screen rects (origin bottom-left, as the
// UI counts), colour tests, and RIDGELINE_KEEP_SHOTS=DIR to keep each picture as DIR/<name>.png to look at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/ui/Ui.h"
#include "platform/window/Window.h"

struct Shot {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Pixels from the bottom-left corner, as the screen counts them.
    const uint8_t* At(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return &rgba[(static_cast<size_t>(y) * w + x) * 4];
    }
    int Count(Rect r, const std::function<bool(const uint8_t*)>& test) const {
        int n = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.yMax())); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.xMax())); ++x)
                if (test(At(x, y))) ++n;
        return n;
    }
    // Distinct colours in the rect, each channel rounded to 16 levels: a plain box has one or two.
    int Colours(Rect r) const {
        std::vector<int> seen;
        Count(r, [&](const uint8_t* p) {
            const int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
            if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
            return false;
        });
        return static_cast<int>(seen.size());
    }

    // The window's last drawn frame, kept under RIDGELINE_KEEP_SHOTS when it is set.
    static Shot Take(const std::string& name) {
        Shot s;
        EXPECT_TRUE(Window::ReadPixels(s.rgba, s.w, s.h));
        if (const char* dir = std::getenv("RIDGELINE_KEEP_SHOTS")) {
            std::filesystem::create_directories(dir);
            Window::SaveScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
        }
        return s;
    }
};

inline bool Near(const uint8_t* p, Color c, int tolerance) {
    return std::abs(p[0] - int(c.r * 255 + 0.5f)) <= tolerance && std::abs(p[1] - int(c.g * 255 + 0.5f)) <= tolerance &&
           std::abs(p[2] - int(c.b * 255 + 0.5f)) <= tolerance;
}
inline bool White(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

// A UI object's rect on the screen.
inline Rect ScreenRect(Transform* t) {
    Vector3 c[4];
    t->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}
