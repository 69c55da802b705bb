/*
 * Runs the game in a desktop window: Open attaches the UI drawing, the ad overlay and the key
 * finger to a new window, Run loops over the frames, and Close detaches them. Within a frame the
 * scripted input is stepped before the engine and the picture is presented last. ShowMessage is a
 * session of its own that starts the engine, borrows Open, Run and Close, and shuts the engine
 * down again.
 */
#include "app/GameWindow.h"

#include "frame/console/ConsoleScript.h"

#include <cstdio>
#include <filesystem>

#include "app/Autoplay.h"
#include "content/templates/LevelCanvas.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Ui.h"
#include "platform/window/UiDrawAdapter.h"
#include "platform/window/Window.h"
#include "platform/window/WindowInputBridge.h"
#include "platform/window/WindowAdOverlay.h"

bool GameWindow::Open(int width, int height) {
    if (!Window::Open(width, height, "Ridgeline")) return false;
    Window::UseWallClock();
    Window::SetVSync(true);
    Window::SetTargetFrameRate(60);  // vsync may be off (virtual displays); never spin
    UiDrawAdapter::Install();
    WindowAdOverlay::Enable();
    // Space is the second finger that holds the fire control while the mouse drags the crosshair.
    WindowInputBridge::BindKeyFinger("Space", [](Vector2& at) {
        return Autoplay::FindTapPoint(LevelCanvasNames::Controls, LevelCanvasNames::Fire, at);
    });
    return true;
}

std::string GameWindow::SeriesPath(const std::string& screenshot, int frame) {
    const std::filesystem::path path(screenshot);
    std::filesystem::path named = path;
    // Only the last path element changes, so "out/shot.png" at frame 600 gives "out/shot-600.png".
    named.replace_filename(path.stem().string() + "-" + std::to_string(frame) + path.extension().string());
    return named.string();
}

bool GameWindow::Run(int frames, const std::string& screenshot, Autoplay* autoplay, ConsoleScript* script, int every) {
    const bool series = every > 0 && !screenshot.empty();
    // -1 matches no frame, as counting starts at 1. Without a limit the single shot falls on frame
    // 1, with frames = 300 on frame 300.
    const int shotFrame = screenshot.empty() || series ? -1 : (frames > 0 ? frames : 1);
    bool written = true;
    for (int frame = 1; frames < 0 || frame <= frames; ++frame) {
        if (!Window::PumpEvents()) break;
        if (autoplay) autoplay->Step();
        if (script) script->Step();
        Engine::Step();
        if (frame == shotFrame) return Window::SaveScreenshot(screenshot);
        // A failed picture does not stop a series; it only turns the final result false.
        if (series && frame % every == 0 && !Window::SaveScreenshot(SeriesPath(screenshot, frame))) written = false;
        Window::Present();
    }
    if (shotFrame > 0) {
        std::fprintf(stderr, "Screenshot not written: the run ended before frame %d.\n", shotFrame);
        return false;
    }
    return written;
}

void GameWindow::ShowMessage(const std::string& message, int frames) {
    EngineConfig config;
    config.headless = false;
    Engine::Init(config);
    // Without a window the engine started above must still be shut down here.
    if (!Open()) {
        Engine::Shutdown();
        return;
    }
    auto* canvasObject = SceneObject::Create("MessageCanvas");
    canvasObject->AddComponent<Canvas>();
    auto* panel = RectTransform::Create("Message", canvasObject->transform());
    // Stretched over the whole canvas, then drawn in by 80 on the four sides.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsetMin({80, 80});
    panel->SetOffsetMax({-80, -80});
    auto* text = panel->gameObject()->AddComponent<Text>();
    text->fontSize = 28;
    text->color = Color::white();
    text->alignment = TextAnchor::MiddleCenter;
    text->SetText(message);
    Run(frames, "", nullptr);
    Close();
    Engine::Shutdown();
}

void GameWindow::Close() {
    Window::SetUiDrawCallback(nullptr);
    WindowInputBridge::UnbindKeyFingers();
    WindowAdOverlay::Disable();
    UiDrawAdapter::Reset();
    Window::Close();
}
