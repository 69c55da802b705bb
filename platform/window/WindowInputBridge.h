#pragma once
// Carries what the window pumped into the input layer, as the next engine frame's input state: the
// mouse as pointer -1, touches as pointers 0..n, keys by name to key codes. While the simulated ad is on
// screen the pointers and keys go to its card instead, and pointers held when it opened are let go.
// A desktop has one mouse, but a touch HUD is played with two fingers: a key may stand for a second finger,
// which the input layer sees as any other touch.
#include <functional>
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

    // The touch id of a key's finger: above any real touch a screen reports.
    static constexpr int KeyFingerId = 31;
    // While `key` is held a finger is down, where `where` says when the key goes down (false: no finger
    // this time); it lifts where it went down when the key comes up. One key per finger, a new binding of
    // the same key replaces the old.
    static void BindKeyFinger(const std::string& key, std::function<bool(Vector2&)> where);
    static void UnbindKeyFingers();
};
