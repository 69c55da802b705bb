/*
 * Keeps size, dpi and safe area in one shared state that the getters read and the setters write. A
 * setter that stores a value first makes sure ScreenReset is registered with the engine, which
 * brings the defaults back at shutdown.
 */
#include "platform/Screen.h"

#include "platform/Engine.h"

namespace {
struct ScreenState {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    float dpi = 0;
    bool hasSafeArea = false;
    Rect safeArea;
};
ScreenState& State() {
    static ScreenState s;
    return s;
}

// Puts the defaults back when the engine shuts down, so one test's window size never leaks into the next.
class ScreenReset final : public EngineSystem {
public:
    void OnShutdown() override { Screen::ResetToDefaults(); }
};
void EnsureReset() {
    // A static initialiser runs once, so repeated setter calls add the system a single time.
    static ScreenReset* reset = [] {
        static ScreenReset r;
        Engine::AddSystem(&r);
        return &r;
    }();
    (void)reset;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi > 0 ? State().dpi : FallbackDpi; }
Rect Screen::safeArea() {
    const auto& s = State();
    // Follows the current size: after SetSize(1920, 1080) with no area set, this is 0, 0, 1920,
    // 1080.
    if (!s.hasSafeArea) return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    return s.safeArea;
}
void Screen::SetSize(int width, int height) {
    EnsureReset();
    State().width = width < 1 ? 1 : width;
    State().height = height < 1 ? 1 : height;
}
void Screen::SetDpi(float dpi) {
    EnsureReset();
    State().dpi = dpi;
}
void Screen::SetSafeArea(Rect area) {
    EnsureReset();
    State().hasSafeArea = true;
    State().safeArea = area;
}
void Screen::ClearSafeArea() { State().hasSafeArea = false; }
void Screen::ResetToDefaults() { State() = ScreenState{}; }
