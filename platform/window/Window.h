#pragma once
// The desktop window: opens it, pumps its events into raw pointer and key state, draws every enabled camera
// of the rendering model and then the UI pass, presents, paces frames and takes screenshots. The backend is
// picked at start-up: SDL2 + OpenGL 3.3 when a display is there, none when headless (every call then does
// nothing and reports false).
//
// A windowed frame: if (!Window::PumpEvents()) quit; Engine::Step(); (drawing happens in the engine's
// render phase) Window::Present();
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/window/UiDrawList.h"

// Raw pointer and key state of the current frame, for the input layer to turn into touches and keys.
// Positions are screen pixels, origin bottom-left, y up.
struct WindowPointer {
    int id = 0;           // the mouse is pointer 0; touches are 1, 2, ... (the input layer's -1 and 0, 1, ...)
    Vector2 position;
    Vector2 delta;        // moved since the previous frame
    bool pressed = false;  // held now
    bool down = false;     // went down this frame
    bool up = false;       // went up this frame (the pointer is listed once more with pressed = false)
    bool isMouse = true;
};

struct WindowInput {
    std::vector<WindowPointer> pointers;  // the mouse always, plus live touches
    Vector2 mousePosition;
    float scrollDelta = 0;
    // Key names as the window system spells them ("P", "R", "Escape", "Space", "F1", "Left Shift").
    std::vector<std::string> keysHeld;
    std::vector<std::string> keysDown;
    std::vector<std::string> keysUp;
    std::string textInput;  // UTF-8 typed this frame
    bool quitRequested = false;

    bool KeyHeld(const std::string& name) const;
    bool KeyDown(const std::string& name) const;
    bool KeyUp(const std::string& name) const;
    const WindowPointer* Pointer(int id) const;
};

class Window {
public:
    // Opens the window (and the SDL2 audio device for Audio). False, with a log line, when no display can
    // be used; the game then runs headless.
    static bool Open(int width, int height, const std::string& title);
    static bool IsOpen();
    static void Close();

    // Reads the window system's events into Input() and the Screen size; the next engine frame's input
    // phase hands them to the input layer (WindowInputBridge). False once the user closed the window (or
    // the engine was asked to quit).
    static bool PumpEvents();
    static const WindowInput& Input();

    // Draws the scene's cameras then the UI into the back buffer. The engine's render phase calls it; call
    // it yourself only outside the frame loop.
    static void Render();
    // Shows the drawn frame and waits as the pacer says.
    static void Present();

    // The frame pacer: vsync, or a target frame rate (0 or less: as fast as possible).
    static void SetVSync(bool on);
    static void SetTargetFrameRate(int framesPerSecond);

    // Installs the wall clock in the engine (windowed play runs on real time).
    static void UseWallClock();
    // Every frame counts as the engine's fixed frame delta whatever the wall time took, so a windowed run
    // plays the same frame for frame on a loaded machine (window tests, --fixed-step). The pacer still
    // paces what is shown.
    static void UseFixedStepClock();

    // Queues a left-button mouse event in the window system's own queue, as if the user had moved, pressed or
    // released the mouse at that screen pixel (origin bottom-left); the next PumpEvents reads it like any
    // other. For window tests and scripted window runs. False when no window is open or the queue refused it.
    enum class MouseAction { Move, Press, Release };
    static bool PostMouse(Vector2 screenPosition, MouseAction action);
    // The same for a key by its window name ("Space", "Escape", "A"); false for a name the window lacks.
    static bool PostKey(const std::string& name, bool pressed);

    // Writes the last drawn frame as a PNG. False with a log line when there is no frame or no file.
    static bool SaveScreenshot(const std::string& path);
    // The last drawn frame as RGBA8, bottom row first.
    static bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    // Called every frame after the cameras to fill the UI pass.
    using UiDrawCallback = std::function<void(UiDrawList&)>;
    static void SetUiDrawCallback(UiDrawCallback callback);
    static void SetBackgroundColor(Color color);
};
