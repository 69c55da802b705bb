#pragma once
// Carries what the window pumped into the input layer, as the next engine frame's input state: the
// mouse as pointer -1, touches as pointers 0..n, keys by name to key codes. While the simulated ad is on
// screen the pointers and keys go to its card instead, and pointers held when it opened are let go.
#include <string>

#include "platform/ui/Input.h"
#include "platform/window/Window.h"

class WindowInputBridge {
public:
    // Window::PumpEvents hands each pumped frame here, once.
    static void Pumped(const WindowInput& input);
    static void Forward(const WindowInput& input);
    // A window key name ("A", "Escape", "Left Shift", "F1") as a key code; None when the game has no such key.
    static KeyCode KeyFromName(const std::string& name);
    // "Mouse 1" (right) and "Mouse 2" (middle), which the window reports among the keys; 0 for any other name.
    static int MouseButtonFromName(const std::string& name);
    // The input layer's pointer id for a window pointer.
    static int PointerId(const WindowPointer& p) { return p.isMouse ? Input::MousePointerId : p.id - 1; }
};
