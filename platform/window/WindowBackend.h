#pragma once
// The interface between the Window facade and a window system + drawing API. The only implementation is
// SDL2 + OpenGL 3.3 (GlWindowBackend.cpp); headless runs have no backend at all.
#include <memory>
#include <string>
#include <vector>

#include "platform/window/Window.h"

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    virtual bool Open(int width, int height, const std::string& title) = 0;
    virtual bool PumpEvents(WindowInput& input) = 0;  // false on quit
    virtual void Render(const Window::UiDrawCallback& ui, Color background) = 0;
    virtual void Present() = 0;
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    virtual void SetVSync(bool on) = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual double Seconds() = 0;  // wall clock since start
    virtual bool PostMouse(Vector2 screenPosition, Window::MouseAction action) = 0;
    virtual bool PostKey(const std::string& name, bool pressed) = 0;
};

// Null when the build has no window support.
std::unique_ptr<WindowBackend> CreateGlWindowBackend();
