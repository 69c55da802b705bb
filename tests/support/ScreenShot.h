#pragma once
// The window tests' shared run: the engine and the game's window on a fixed step, frames pumped, drawn and
// shown, the mouse as the finger, and the drawn frame read back as a Shot: pixels counted in screen rects
// (origin bottom-left, as the UI counts) and colour tests. RIDGELINE_KEEP_SHOTS=DIR keeps each picture as
// DIR/<name>.png to look at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameWindow.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/LookOutController.h"
#include "content/templates/LevelCanvas.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"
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
    const uint8_t* At(Vector2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
    Rect Bounds() const { return {0, 0, float(w), float(h)}; }
    int Count(Rect r, const std::function<bool(const uint8_t*)>& test) const {
        int n = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.yMax())); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.xMax())); ++x)
                if (test(At(x, y))) ++n;
        return n;
    }
    // Distinct colours in the rect, each channel rounded to 16 levels: a plain box has one or two.
    int Colours(Rect r) const {
        std::vector<bool> seen(1 << 12);
        int n = 0;
        Count(r, [&](const uint8_t* p) {
            const int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
            if (!seen[key]) {
                seen[key] = true;
                ++n;
            }
            return false;
        });
        return n;
    }

    // Where RIDGELINE_KEEP_SHOTS keeps the picture of that name; empty when it is not set.
    static std::filesystem::path KeptAs(const std::string& name) {
        const char* dir = std::getenv("RIDGELINE_KEEP_SHOTS");
        if (!dir) return {};
        std::filesystem::create_directories(dir);
        return std::filesystem::path(dir) / (name + ".png");
    }
    // The window's last drawn frame, kept under RIDGELINE_KEEP_SHOTS when it is set.
    static Shot Take(const std::string& name) {
        Shot s;
        EXPECT_TRUE(Window::ReadPixels(s.rgba, s.w, s.h));
        if (const auto keep = KeptAs(name); !keep.empty()) Window::SaveScreenshot(keep.string());
        return s;
    }
};

inline bool Near(const uint8_t* p, Color c, int tolerance = 6) {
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

// One window test's run, in the child under Xvfb: the engine on an in-memory store from construction, the
// window from Open (once the test has set up the store); both go when the run does, an early ASSERT too.
class WindowRun {
public:
    WindowRun() {
        Log::SetConsoleEnabled(false);
        Engine::Init({});
        PreferenceStore::OpenInMemory();
    }
    ~WindowRun() {
        GameWindow::Close();
        Engine::Shutdown();
    }
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Frame for frame the same however loaded the machine is, and no waiting between frames.
    bool Open(int width = GameWindow::DefaultWidth, int height = GameWindow::DefaultHeight) {
        if (!GameWindow::Open(width, height)) return false;
        Window::UseFixedStepClock();
        Window::SetVSync(false);
        Window::SetTargetFrameRate(0);
        return true;
    }

    // Runs before each engine step, as the game runs its autoplay.
    std::function<void()> BeforeStep;

    // One frame pumped and drawn. It is shown when the next one starts, so until then Look reads it.
    bool Frame() {
        if (_drawn) Window::Present();
        _drawn = false;
        if (!Window::PumpEvents()) return false;
        if (BeforeStep) BeforeStep();
        Engine::Step();
        _drawn = true;
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(Frame());
    }
    // Frames until `done` holds after one, up to `maxFrames`; the frame that made it hold is left to Look at.
    bool Until(const std::function<bool()>& done, int maxFrames) {
        if (done()) return true;
        for (int i = 0; i < maxFrames; ++i) {
            if (!Frame()) return false;
            if (done()) return true;
        }
        return false;
    }
    // The frame drawn last and not yet shown (one is drawn when there is none).
    Shot Look(const std::string& name) {
        if (!_drawn) {
            EXPECT_TRUE(Frame());
        }
        return Shot::Take(name);
    }
    // A left click at a screen pixel through the window's own queue: pressed for two frames, then time for
    // the screen to change.
    void Click(Vector2 at, int settle = 30) {
        EXPECT_TRUE(Window::PostMouse(at, Window::MouseAction::Move));
        EXPECT_TRUE(Window::PostMouse(at, Window::MouseAction::Press));
        Frames(2);
        EXPECT_TRUE(Window::PostMouse(at, Window::MouseAction::Release));
        Frames(settle);
    }

private:
    bool _drawn = false;
};

// A player past the first level's intro and training: its fight starts at once.
inline void SkipTheFirstLevelsLessons() {
    for (const char* seen : {"CinematicIntro1", "Tutorial_Training_Targets", "Tutorial_Training_AidKit", "Tutorial_Training_Grenade"})
        PreferenceStore::SetInt(seen, 1);
}

// An object by name under a shown root of that name (only a shown one unless `hiddenToo`).
inline Transform* FindUnder(const std::string& root, const std::string& name, bool hiddenToo = false) {
    for (SceneObject* o : AllSceneObjects())
        if (o->name == root && o->activeInHierarchy())
            if (Transform* t = o->transform()->FindDeep(name); t && (hiddenToo || t->gameObject()->activeInHierarchy())) return t;
    return nullptr;
}

// An object of the level's HUD by name (only a shown one unless `hiddenToo`).
inline Transform* LevelHud(const std::string& name, bool hiddenToo = false) {
    return FindUnder(LevelCanvasNames::Canvas, name, hiddenToo);
}

inline Humanoid* LevelPlayer() {
    for (Humanoid* h : FindObjectsOfType<Humanoid>())
        if (h->ID == "Player") return h;
    return nullptr;
}

// How far the player leans out of cover: 0 in cover, 1 out.
inline float PlayerLookOut() {
    Humanoid* p = LevelPlayer();
    HumanoidCombatController* c = p ? p->CombatController.Get() : nullptr;
    LookOutController* l = c ? c->LookOut.Get() : nullptr;
    return l ? l->LookOutValue : 0;
}
