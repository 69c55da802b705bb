#pragma once
// Pointers (mouse as id -1, touches as 0..n), keys, and an injectable source shared by the window backend,
// tests and the autoplay. Events queued between frames become this frame's state in the input phase.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Screen.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    Vector2 rawPosition;  // where it went down
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// One pointer as the frame sees it.
struct PointerState {
    int id = 0;
    Vector2 position;
    Vector2 delta;          // movement this frame, pixels
    Vector2 pressPosition;
    bool pressed = false;   // held (or went down) this frame
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool moved = false;
};

enum class KeyCode {
    None, Escape, Return, Space, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, LeftShift, LeftControl, BackQuote,
    Count
};

class Input {
public:
    static constexpr int MousePointerId = -1;

    // Touches: every pointer but the mouse, in the order they went down.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<PointerState>& pointers();
    static const PointerState* GetPointer(int id);

    static Vector2 mousePosition();
    // Button 0 is the left (the mouse pointer), 1 the right, 2 the middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The primary pointer (first touch, else the left mouse button) went down this frame.
    static bool PrimaryPointerDown();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // Text typed this frame (UTF-8), for text fields.
    static const std::string& inputString();
    // "Mouse X" and "Mouse Y": the mouse's movement this frame, a tenth of its pixels; 0 for other names.
    static float GetAxis(const std::string& axisName);

    // Injection (backends, tests, autoplay). Positions in screen pixels, origin bottom-left.
    static void SimulatePointerDown(int id, Vector2 position);
    static void SimulatePointerMove(int id, Vector2 position);
    static void SimulatePointerUp(int id, Vector2 position);
    static void SimulatePointerUp(int id);
    static void SimulateMouseMove(Vector2 position);  // hover without a button
    static void SimulateKey(KeyCode key, bool down);
    static void SimulateText(const std::string& utf8);
    // The right (1) and middle (2) buttons; the left one is the mouse pointer itself.
    static void SimulateMouseButton(int button, bool down);

    // Called by the input phase; exposed for tools that step input without the engine.
    static void BeginFrame();
    static void Reset();
};
