#include "platform/window/Window.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <stb/stb_image_write.h>

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowInputBridge.h"

bool WindowInput::KeyHeld(const std::string& name) const {
    return std::find(keysHeld.begin(), keysHeld.end(), name) != keysHeld.end();
}
bool WindowInput::KeyDown(const std::string& name) const {
    return std::find(keysDown.begin(), keysDown.end(), name) != keysDown.end();
}
bool WindowInput::KeyUp(const std::string& name) const {
    return std::find(keysUp.begin(), keysUp.end(), name) != keysUp.end();
}
const WindowPointer* WindowInput::Pointer(int id) const {
    for (const auto& p : pointers)
        if (p.id == id) return &p;
    return nullptr;
}

namespace {
struct WindowState {
    std::unique_ptr<WindowBackend> backend;
    WindowInput input;
    Window::UiDrawCallback ui;
    Color background{0.08f, 0.09f, 0.11f, 1};
};
WindowState& State() {
    static WindowState s;
    return s;
}

// Draws in the engine's render phase while a window is open.
class WindowRenderSystem final : public EngineSystem {
public:
    void OnRender() override {
        if (State().backend) Window::Render();
    }
    int Order() const override { return 1000; }  // after whatever else draws or lays out
};
// In a sanitized build the GL and audio driver modules stay mapped after the window closes: the drivers
// keep allocations until exit, and LeakSanitizer can only leave out (tools/lsan-drivers.supp) what it can
// still name by module; a module unloaded before exit shows as "<unknown module>".
void KeepDriverModulesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

WindowRenderSystem& RenderSystem() {
    static WindowRenderSystem s;
    return s;
}
}  // namespace

bool Window::Open(int width, int height, const std::string& title) {
    auto& s = State();
    if (s.backend) return true;
    auto backend = CreateGlWindowBackend();
    if (!backend) {
        Log::Error("Window: this build has no window support");
        return false;
    }
    if (!backend->Open(width, height, title)) return false;
    s.backend = std::move(backend);
    s.input = {};
    Engine::RemoveSystem(&RenderSystem());
    Engine::AddSystem(&RenderSystem());
    AudioDevice::UseSdl();
    // The game sets its frame rate through Os; the pacer follows it while the window is open.
    Os::SetTargetFrameRateListener([](int fps) { Window::SetTargetFrameRate(fps); });
    return true;
}

bool Window::IsOpen() { return State().backend != nullptr; }

void Window::Close() {
    auto& s = State();
    if (!s.backend) return;
    KeepDriverModulesLoaded();
    Engine::RemoveSystem(&RenderSystem());
    AudioDevice::UseRecorder();
    Os::SetTargetFrameRateListener(nullptr);
    s.backend.reset();
}

bool Window::PumpEvents() {
    auto& s = State();
    if (!s.backend) return false;
    bool open = s.backend->PumpEvents(s.input);
    WindowInputBridge::Pumped(s.input);
    return open && !Engine::QuitRequested();
}

const WindowInput& Window::Input() { return State().input; }

bool Window::PostMouse(Vector2 screenPosition, MouseAction action) {
    auto& b = State().backend;
    return b && b->PostMouse(screenPosition, action);
}

bool Window::PostKey(const std::string& name, bool pressed) {
    auto& b = State().backend;
    return b && b->PostKey(name, pressed);
}

void Window::Render() {
    auto& s = State();
    if (s.backend) s.backend->Render(s.ui, s.background);
}

void Window::Present() {
    if (auto& b = State().backend) b->Present();
}

void Window::SetVSync(bool on) {
    if (auto& b = State().backend) b->SetVSync(on);
}
void Window::SetTargetFrameRate(int fps) {
    if (auto& b = State().backend) b->SetTargetFrameRate(fps);
}

void Window::UseWallClock() {
    if (!State().backend) return;
    Engine::SetClock([] { return State().backend ? State().backend->Seconds() : 0.0; });
}

void Window::UseFixedStepClock() { Engine::SetClock(nullptr); }

bool Window::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    auto& b = State().backend;
    if (!b) return false;
    if (b->ReadPixels(rgba, width, height)) return true;
    // Presented already: draw the same state again and read that.
    Render();
    return b->ReadPixels(rgba, width, height);
}

namespace {
// Writes bytes as the whole content of path. A regular file left half written is removed.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing written";
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (error.empty() && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = std::strerror(errno);
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    if (error.empty()) return true;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    return false;
}
}  // namespace

bool Window::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::Errorf("Screenshot '{0}' not written: no window", path);
        return false;
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window has no alpha to speak of
    stbi_flip_vertically_on_write(1);  // rows are bottom first
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4)) {
        Log::Errorf("Screenshot '{0}' could not be encoded", path);
        return false;
    }
    // Every write is checked (a full disk fails late, at the flush or the close).
    std::string error;
    if (!WriteWholeFile(path, png, error)) {
        Log::Errorf("Screenshot '{0}' could not be written: {1}", path, error);
        return false;
    }
    Log::Infof("Screenshot written to {0}", path);
    return true;
}

void Window::SetUiDrawCallback(UiDrawCallback callback) { State().ui = std::move(callback); }
void Window::SetBackgroundColor(Color color) { State().background = color; }
