/*
 * Runs an SDL2 window with an OpenGL 3.3 core context: it turns SDL events into per-frame input,
 * draws the scene's cameras and the UI, and swaps the result to the screen. Open has to succeed
 * before the calls that draw or read events, since it makes the context, the shader programs and
 * the shared buffers. A frame then goes PumpEvents, Render, optionally ReadPixels, then Present.
 * Meshes and textures are drawn from cached GPU copies refreshed by version number, while quads,
 * glyphs and UI triangles gather in one shared vertex list that is emptied as it is drawn. Screen
 * positions are drawable pixels with y up, so SDL's y-down positions are flipped on the way in.
 */
#include "platform/window/WindowBackend.h"

#ifndef RIDGELINE_HAS_WINDOW
// A build without the macro still has the factory, but it yields null, so the caller has to test
// the result before using it.
std::unique_ptr<WindowBackend> CreateGlWindowBackend() { return nullptr; }
#else

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Rendering.h"
#include "platform/core/Screen.h"

namespace {

// Positions go through uMvp for the screen and through uModel alone for the world height that the
// fade needs. uTexSt holds the texture scale in xy and its offset in zw.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec4 uTexSt;
out vec3 vNormal;
out vec2 vUv;
out float vWorldY;
void main() {
    vNormal = normalize(uNormal * aNormal);
    vUv = aUv * uTexSt.xy + uTexSt.zw;
    vWorldY = (uModel * vec4(aPos, 1.0)).y;
    gl_Position = uMvp * vec4(aPos, 1.0);
})";

// Fade example with the line at height 2 and length 1: at height 1 t is 0 and nothing changes, at
// 1.5 the colour is half way to the fade colour, at 2 it has reached it. Above the line the alpha
// falls, and from height 3 (t = 2) the pixel is discarded. The fade colour's alpha scales how far
// the blend goes.
const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uLightDir;   // the direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2D uTex;
uniform int uFade;        // 1: the fade shader: hidden above the line, blending through the fade colour
uniform vec2 uFadeLine;   // world height of the line, blend length
uniform vec4 uFadeColor;
in float vWorldY;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTex, vUv);
    float lambert = max(dot(normalize(vNormal), -uLightDir), 0.0);
    fragColor = vec4(base.rgb * (uAmbient + uLightColor * lambert), base.a);
    if (uFade == 1) {
        float t = clamp((vWorldY - uFadeLine.x) / max(uFadeLine.y, 0.0001) + 1.0, 0.0, 2.0);
        if (t >= 2.0) discard;
        fragColor.rgb = mix(fragColor.rgb, uFadeColor.rgb, clamp(t, 0.0, 1.0) * uFadeColor.a);
        fragColor.a *= 1.0 - max(t - 1.0, 0.0);
    }
})";

// Lines, particles and the UI: pre-transformed coloured vertices, optionally textured.
const char* kColorVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
})";

// One shader serves pictures and text: with uCoverage set the red channel becomes the alpha of a
// white texel, so the vertex colour alone gives a glyph its colour.
const char* kColorFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uCoverage;  // 1: the texture is a glyph atlas (coverage in red)
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uCoverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = vColor * t;
})";

// Full-screen passes on a camera's image.
const char* kPostVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

// The lens distance d is 0 in the middle of the image and 1 at the middle of an edge. With a lens
// radius of 0.5 the tint is full up to d = 0.4 and gone at 0.5; a radius of 0 means no lens at
// all. The scope hole keeps pixels within the radius and blacks out the rest.
const char* kPostFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSrc;
uniform int uMode;       // 0 copy, 1 grayscale, 2 vision, 3 scope hole
uniform float uPower;
uniform vec4 uTint;
uniform vec4 uParams;    // vision: lens radius, luminance boost; hole: x, y, radius (pixels)
uniform vec2 uSize;
out vec4 fragColor;
void main() {
    vec4 c = texture(uSrc, vUv);
    if (uMode == 1) {
        float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
        c.rgb = mix(c.rgb, vec3(g), clamp(uPower, 0.0, 1.0));
    } else if (uMode == 2) {
        // Amplified light: the luminance lifts the grey by its share.
        float g = clamp(dot(c.rgb, vec3(0.299, 0.587, 0.114)) * (1.0 + max(uParams.y, 0.0)), 0.0, 1.0);
        float d = length(vUv - 0.5) * 2.0;
        float lens = uParams.x > 0.0 ? 1.0 - smoothstep(uParams.x * 0.8, uParams.x, d) : 1.0;
        c.rgb = mix(c.rgb, g * uTint.rgb * lens, clamp(uPower, 0.0, 1.0));
    } else if (uMode == 3) {
        vec2 px = vUv * uSize;
        float inside = step(length(px - uParams.xy), uParams.z);
        c.rgb *= inside;
    }
    fragColor = vec4(c.rgb, 1.0);
})";

// Logs the driver's words when a shader did not compile or a program did not link.
template <class GetStatus, class GetLog>
void LogFailure(GLuint object, GLenum status, GetStatus getStatus, GetLog getLog, const char* what) {
    // The two getters are passed in because shaders and programs have separate GL query functions
    // with the same shape. A failure is only logged; the caller goes on with the object.
    GLint ok = 0;
    getStatus(object, status, &ok);
    if (ok) return;
    // The driver writes at most this many bytes including the terminating zero, so a longer log is
    // cut short.
    char log[1024];
    getLog(object, sizeof log, nullptr, log);
    Log::Errorf("Window: shader failed to {0}: {1}", what, log);
}

// Returns the shader's name even when compiling failed; linking a program with it then fails too
// and is logged by Program.
GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    LogFailure(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "compile");
    return s;
}

GLuint Program(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader marked for deletion stays alive while it is attached, so the program keeps what it
    // needs and both go when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    LogFailure(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "link");
    return p;
}

// Keeps glow lookups off the texture's seam and rim.
constexpr float kFxInset = 1.0f / 64.0f;

// The texture of the see-through quads: plain white on the left, a soft round spot on the right (white, its
// alpha falling from the middle to nothing at the rim).
std::vector<uint8_t> EffectsTexturePixels(int cell) {
    // The image is two cells wide and one high, four bytes a pixel: cell 32 gives 64 x 32 pixels,
    // 8192 bytes. Filling with 255 makes everything opaque white, so only the right half's alpha
    // is left to write.
    std::vector<uint8_t> px(static_cast<size_t>(cell) * 2 * cell * 4, 255);
    // For cell 32 the centre is 15.5 and the radius 15, which brings the alpha to zero before the
    // cell's edge, so the spot has no visible cut.
    const float centre = (cell - 1) * 0.5f, radius = cell * 0.5f - 1;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            const float d = std::hypot(x - centre, y - centre) / radius;
            const float a = std::clamp(1 - d, 0.0f, 1.0f);
            // Squaring gives a soft falloff: half way out a is 0.5 and the stored alpha is 64.
            // Adding cell to the column moves the write into the right half, and + 3 picks the
            // alpha byte.
            px[(static_cast<size_t>(y) * 2 * cell + cell + x) * 4 + 3] = static_cast<uint8_t>(a * a * 255 + 0.5f);
        }
    return px;
}

// Nine packed floats, 36 bytes: position at byte 0, uv at 12, colour at 20. Open hands these
// offsets to GL as plain numbers, so a change of the fields has to be made there as well.
struct StreamVertex {
    float x, y, z, u, v, r, g, b, a;
};

// The GPU copy of one mesh. The weak pointer lets the cache notice that the mesh has died without
// keeping it alive, and version tells which state of the mesh was uploaded.
struct GpuMesh {
    std::weak_ptr<Mesh> source;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

// The GPU copy of one texture, tracked the same way as a mesh: by a weak pointer for its life and
// a version for its contents.
struct GpuTexture {
    std::weak_ptr<Texture> source;
    uint64_t version = 0;
    GLuint id = 0;
};

// An offscreen colour + depth target for cameras that feed a render texture or image effects.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    void Ensure(int w, int h) {
        // Cheap to call before each use: the GL objects are remade only for a new size. After Free
        // the fbo is 0, so the kept width and height cannot pass for a live target.
        if (fbo && w == width && h == height) return;
        Free();
        width = w;
        height = h;
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        // Only storage is reserved here; the contents are undefined until something is drawn into
        // them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // Depth and stencil share one buffer, which is why it is attached at the combined
        // depth-stencil point below.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        // Ensure leaves this framebuffer bound when it rebuilds and does not touch the binding
        // otherwise, so callers bind the one they want afterwards.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Window: offscreen target is incomplete");
    }
    void Free() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        // Zeroed names make a second Free do nothing and make the next Ensure build afresh.
        fbo = color = depth = 0;
    }
};

// The SDL and OpenGL window. It owns the window, the context and every GL object made through it,
// and its GL calls rely on that context being current on the calling thread.
class GlWindowBackend final : public WindowBackend {
public:
    ~GlWindowBackend() override {
        // Deleting GL objects needs a live context, so this is skipped when Open failed before
        // making one, and the context itself goes after them. The window outlives the context
        // because the context was made for it.
        if (_context) {
            for (auto& [k, m] : _meshes) FreeMesh(m);
            for (auto& [k, t] : _textures) glDeleteTextures(1, &t.id);
            _targetA.Free();
            _targetB.Free();
            SDL_GL_DeleteContext(_context);
        }
        if (_window) SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Returns false after logging when there is no display, window or context. What was made up to
    // that point stays in the members and is released by the destructor.
    bool Open(int width, int height, const std::string& title) override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Errorf("Window: no display ({0})", SDL_GetError());
            return false;
        }
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as touches only
        // These attributes are read when the window and context are created, so setting them any
        // later would have no effect on this window.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_window) {
            Log::Errorf("Window: could not be created ({0})", SDL_GetError());
            return false;
        }
        _context = SDL_GL_CreateContext(_window);
        if (!_context) {
            Log::Errorf("Window: no OpenGL 3.3 context ({0})", SDL_GetError());
            return false;
        }
        // GL calls work from here on: creating the context also made it current.
        Log::Infof("Window: OpenGL {0} on {1}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        SetVSync(true);
        _meshProgram = Program(kMeshVs, kMeshFs);
        _colorProgram = Program(kColorVs, kColorFs);
        _postProgram = Program(kPostVs, kPostFs);
        glGenVertexArrays(1, &_streamVao);
        glGenBuffers(1, &_streamVbo);
        // The vertex array records the layout together with the buffer bound at that moment, so
        // DrawStream only has to bind it and refill the buffer.
        glBindVertexArray(_streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), reinterpret_cast<void*>(20));
        // A core profile refuses to draw without a vertex array, even when the shader reads no
        // attributes; this empty one serves the full-screen passes.
        glGenVertexArrays(1, &_emptyVao);
        const uint8_t white[4] = {255, 255, 255, 255};
        // Stands in wherever a texture is absent or unusable: multiplying by white leaves the
        // plain colour.
        _white = MakeTexture(1, 1, GL_RGBA8, GL_RGBA, white);
        const std::vector<uint8_t> fx = EffectsTexturePixels(32);
        _fxTexture = MakeTexture(64, 32, GL_RGBA8, GL_RGBA, fx.data());
        // MakeTexture leaves its new texture bound, so these two calls change the effects texture
        // from repeating to clamping.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenTextures(1, &_fontTexture);
        // The clock's zero has to be set before Seconds is first asked, as Seconds subtracts it.
        _startCounter = SDL_GetPerformanceCounter();
        _lastPresent = Seconds();
        float ddpi = 0;
        // When SDL cannot tell the density, Screen keeps the value it had.
        if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
        // Gives Screen its size before the first frame, since rendering and pointer conversion
        // both read it.
        UpdateScreenSize();
        return true;
    }

    bool PumpEvents(WindowInput& in) override {
        // Touches released last frame leave; every edge flag is for one frame only.
        std::erase_if(in.pointers, [](const WindowPointer& p) { return !p.isMouse && p.up; });
        // A pointer keeps its position and held state between frames; only the edges and the
        // movement start over.
        for (auto& p : in.pointers) {
            p.down = p.up = false;
            p.delta = {};
        }
        // The event cases below use pointers[0] as the mouse without checking, so the mouse entry
        // has to be there and come first. Touches are appended after it.
        if (in.pointers.empty() || !in.pointers[0].isMouse) in.pointers.insert(in.pointers.begin(), WindowPointer{});
        in.keysDown.clear();
        in.keysUp.clear();
        in.textInput.clear();
        in.scrollDelta = 0;

        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    in.quitRequested = true;
                    break;
                case SDL_WINDOWEVENT:
                    // This event comes for a resize by the user and for one made through SDL
                    // alike.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                    break;
                case SDL_MOUSEMOTION: {
                    // Motion that SDL makes up from a finger is dropped, otherwise one touch would
                    // move the mouse pointer as well as its own.
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    auto& m = in.pointers[0];
                    Vector2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                    // Several motions can arrive in one frame, so the steps are summed: from x 10
                    // to 14 and then to 20 gives a delta of 10.
                    m.delta += p - m.position;
                    m.position = p;
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) {
                        // The other buttons travel as keys ("Mouse 1", "Mouse 2"); the left one is the pointer.
                        OnKey(in, e.button.button == SDL_BUTTON_RIGHT ? "Mouse 1" : "Mouse 2", e.type == SDL_MOUSEBUTTONDOWN);
                        break;
                    }
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    auto& m = in.pointers[0];
                    m.position = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
                    // The edge flags are set only on a real change of state. A click shorter than
                    // a frame leaves down and up both true with pressed false, so neither edge is
                    // lost.
                    if (pressed && !m.pressed) m.down = true;
                    if (!pressed && m.pressed) m.up = true;
                    m.pressed = pressed;
                    break;
                }
                case SDL_MOUSEWHEEL:
                    // Wheel steps add up over the frame, fractions included, as touchpads send
                    // less than a full notch.
                    in.scrollDelta += e.wheel.preciseY;
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    OnFinger(in, e.tfinger, e.type);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // Auto-repeat would otherwise count as a fresh press in keysDown while the key
                    // is simply held.
                    if (e.key.repeat) break;
                    std::string name = SDL_GetKeyName(e.key.keysym.sym);
                    if (!name.empty()) OnKey(in, name, e.type == SDL_KEYDOWN);
                    break;
                }
                case SDL_TEXTINPUT:
                    // Typed text arrives apart from the keys, as UTF-8, and pieces from several
                    // events are joined in order.
                    in.textInput += e.text.text;
                    break;
                default:
                    break;
            }
        }
        // Taken after the queue is empty, so it is the last position of this frame.
        in.mousePosition = in.pointers[0].position;
        // Nothing here clears quitRequested, so once set it keeps the result false until the
        // caller resets it.
        return !in.quitRequested;
    }

    // Clears the window, then draws the cameras and finally the UI on top. The image stays in the
    // back buffer until Present.
    void Render(const Window::UiDrawCallback& ui, Color background) override {
        // Done first, so that GPU copies of meshes and textures that died since the last frame are
        // gone before new ones are made.
        PurgeCaches();
        int w = Screen::width(), h = Screen::height();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // glClear obeys the scissor rectangle; one still enabled would leave part of the window
        // uncleared.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, w, h);
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        auto cameras = Camera::allCameras();
        // Cameras feeding render textures first, so the screen cameras' UI can show this frame's image.
        for (int pass = 0; pass < 2; ++pass)
            for (Camera* cam : cameras)
                if ((cam->targetTexture != nullptr) == (pass == 0)) DrawCamera(cam);

        DrawUi(ui);
        // From here until Present the back buffer holds a whole frame that ReadPixels may read.
        _presented = false;
        // Waits until the GPU has finished the frame, so its drawing time falls inside Render
        // rather than in the swap.
        glFinish();
    }

    void Present() override {
        SDL_GL_SwapWindow(_window);
        _presented = true;
        // Zero or less means no limit. At 60 frames a second a frame lasts 16.7 ms; if 10 ms have
        // passed since the last present, this sleeps for the remaining 6.7 ms cut to whole
        // milliseconds, 6.
        if (_targetFps > 0) {
            double frame = 1.0 / _targetFps;
            double wait = _lastPresent + frame - Seconds();
            if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
        // Measured after the sleep, so the next frame's wait counts from the end of this one and a
        // slow frame is not made up for later.
        _lastPresent = Seconds();
    }

    // Fills rgba with four bytes a pixel, bottom row first as GL stores it, and sets the size to
    // the current screen's. When it returns false the arguments are untouched.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
        if (_presented) return false;  // the back buffer is gone after a swap
        width = Screen::width();
        height = Screen::height();
        rgba.resize(static_cast<size_t>(width) * height * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // The rows are packed without padding, matching the size computed above.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return true;
    }

    void SetVSync(bool on) override { SDL_GL_SetSwapInterval(on ? 1 : 0); }
    void SetTargetFrameRate(int fps) override { _targetFps = fps; }
    // Seconds since Open, from SDL's high-resolution counter.
    double Seconds() override {
        return static_cast<double>(SDL_GetPerformanceCounter() - _startCounter) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    GLuint _meshProgram = 0, _colorProgram = 0, _postProgram = 0;
    GLuint _streamVao = 0, _streamVbo = 0, _emptyVao = 0, _white = 0, _fontTexture = 0, _fxTexture = 0;
    // The atlas version last copied into _fontTexture; FontTextureId uploads again when the atlas
    // reports another.
    uint64_t _fontVersion = 0;
    // Keyed by address, which a new mesh may reuse after an old one dies. The weak pointer in the
    // entry tells the two apart.
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const Texture*, GpuTexture> _textures;
    // Shared by the cameras in turn: their contents matter only within one DrawCamera call, which
    // uses them as source and destination of its passes.
    Target _targetA, _targetB;
    // Vertices waiting for the next DrawStream, which empties the list but keeps its storage for
    // the following batch.
    std::vector<StreamVertex> _stream;
    // A frame's see-through meshes and quads, kept between frames so that drawing does not allocate.
    struct Behind {
        // Plain pointers, valid because the list is refilled and used within one DrawScene.
        Renderer* renderer;
        // Distance along the camera's forward direction, not the straight line to it; larger is
        // farther.
        float depth;
    };
    std::vector<Behind> _seeThrough;
    std::vector<BlendedQuad> _quads;
    // SDL's finger id to the small pointer id given out by OnFinger, for fingers now down.
    std::map<SDL_FingerID, int> _fingers;
    std::set<std::string> _triedFiles;
    uint64_t _startCounter = 0;
    double _lastPresent = 0;
    int _targetFps = 0;
    // Starts true so that ReadPixels refuses before the first Render.
    bool _presented = true;
    // Drawable pixels per window point: 2 when an 800-point-wide window has 1600 pixels.
    float _pixelScale = 1;
    // Whether the last posted button event was a press, so that posted moves in between can report
    // the left button as held.
    bool _postedHeld = false;

    void UpdateScreenSize() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(_window, &ww, &wh);
        SDL_GL_GetDrawableSize(_window, &dw, &dh);
        // A window of no width would divide by zero; 1 is used in its place.
        _pixelScale = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1;
        Screen::SetSize(dw, dh);
    }
    // Takes a screen position in pixels with y up and undoes ToScreen, because the posted event
    // passes through it again. With scale 2 and height 1200, (200, 1100) becomes window point
    // (100, 50). The event takes effect in the next PumpEvents, through the same path as a real
    // one.
    bool PostMouse(Vector2 p, Window::MouseAction action) override {
        SDL_Event e{};
        const Sint32 x = static_cast<Sint32>(std::lround(p.x / _pixelScale));
        const Sint32 y = static_cast<Sint32>(std::lround((static_cast<float>(Screen::height()) - p.y) / _pixelScale));
        const Uint32 window = SDL_GetWindowID(_window);
        if (action == Window::MouseAction::Move) {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = window;
            e.motion.state = _postedHeld ? SDL_BUTTON_LMASK : 0;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            _postedHeld = action == Window::MouseAction::Press;
            e.type = _postedHeld ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = window;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = _postedHeld ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative
        // number on an error, so only 1 counts as posted.
        return SDL_PushEvent(&e) == 1;
    }

    bool PostKey(const std::string& name, bool pressed) override {
        // Names are those SDL gives its keys, the same ones PumpEvents reports. The \"Mouse 1\"
        // and \"Mouse 2\" names are not among them and give false.
        const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
        if (key == SDLK_UNKNOWN) return false;
        // Zeroing also leaves the repeat count at 0, without which PumpEvents would drop the
        // event.
        SDL_Event e{};
        e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(_window);
        e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        return SDL_PushEvent(&e) == 1;
    }

    // Window coordinates (y down, window points) to screen pixels (y up).
    Vector2 ToScreen(float x, float y) const {
        // With scale 2 and a screen 1200 high, window point (100, 50) becomes pixel (200, 1100).
        return {x * _pixelScale, static_cast<float>(Screen::height()) - y * _pixelScale};
    }

    // keysDown and keysUp record this frame's events in order, while keysHeld is the set of keys
    // now down. A second press without a release does not enter it twice, and a release of an
    // unknown key is still reported in keysUp.
    static void OnKey(WindowInput& in, const std::string& name, bool down) {
        auto held = std::find(in.keysHeld.begin(), in.keysHeld.end(), name);
        if (down) {
            in.keysDown.push_back(name);
            if (held == in.keysHeld.end()) in.keysHeld.push_back(name);
        } else {
            in.keysUp.push_back(name);
            if (held != in.keysHeld.end()) in.keysHeld.erase(held);
        }
    }

    void OnFinger(WindowInput& in, const SDL_TouchFingerEvent& f, Uint32 type) {
        // SDL gives finger positions as fractions of the window with y down: (0.25, 0.25) on a
        // 1000 x 800 screen is pixel (250, 600).
        Vector2 p{f.x * Screen::width(), (1 - f.y) * Screen::height()};
        if (type == SDL_FINGERDOWN) {
            // Takes the smallest id from 1 that no finger now down is using: with 1 and 3 taken
            // the new finger gets 2.
            int id = 1;
            for (bool taken = true; taken; ++id) {
                taken = false;
                for (auto& [k, v] : _fingers)
                    if (v == id) taken = true;
                if (!taken) break;
            }
            _fingers[f.fingerId] = id;
            WindowPointer wp;
            wp.id = id;
            wp.position = p;
            wp.pressed = wp.down = true;
            wp.isMouse = false;
            in.pointers.push_back(wp);
            return;
        }
        auto it = _fingers.find(f.fingerId);
        // A finger whose press was not seen here has no pointer to move.
        if (it == _fingers.end()) return;
        for (auto& wp : in.pointers)
            if (!wp.isMouse && wp.id == it->second && !wp.up) {
                // The pointer must not be released already: a finger lifted this frame stays in
                // the list, and its id may have gone to a new finger meanwhile.
                wp.delta += p - wp.position;
                wp.position = p;
                if (type == SDL_FINGERUP) {
                    wp.pressed = false;
                    wp.up = true;
                }
            }
        // Only the id is freed. The pointer stays until the next PumpEvents, so the frame can
        // still see its up flag.
        if (type == SDL_FINGERUP) _fingers.erase(it);
    }

    static GLuint MakeTexture(int w, int h, GLint internal, GLenum format, const void* data) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, data);
        // There are no mipmaps, and GL's default minifying filter expects them: without this line
        // the texture would count as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return t;
    }

    static void FreeMesh(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    // Removes the GPU copies whose mesh or texture no longer exists. The maps hold no ownership,
    // so an object's death is noticed here and not when it happens.
    void PurgeCaches() {
        for (auto it = _meshes.begin(); it != _meshes.end();)
            if (it->second.source.expired()) {
                FreeMesh(it->second);
                // Erasing returns the next entry, so the iterator moves on only in the other
                // branch.
                it = _meshes.erase(it);
            } else {
                ++it;
            }
        for (auto it = _textures.begin(); it != _textures.end();)
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = _textures.erase(it);
            } else {
                ++it;
            }
    }

    // Returns the mesh's GPU copy, made or refreshed if needed, or null for a missing mesh or one
    // without triangles. The pointer refers into the cache and is meant for immediate drawing.
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh) {
        if (!mesh || mesh->triangles().empty()) return nullptr;
        GpuMesh& g = _meshes[mesh.get()];
        // An entry with buffers but a dead source belongs to an earlier mesh at the same address.
        // Its version could match by chance, so it is thrown away before versions are compared.
        if (g.source.expired() && g.vao) {
            FreeMesh(g);
            g = {};
        }
        if (g.vao && g.version == mesh->version()) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        g.source = mesh;
        g.version = mesh->version();
        const size_t count = mesh->vertices().size();
        std::vector<float> data;
        // Eight floats a vertex: position, normal and uv, 32 bytes, which is the stride given
        // below.
        data.reserve(count * 8);
        for (size_t i = 0; i < count; ++i) {
            const MeshVertex v = mesh->Vertex(i);
            data.insert(data.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y});
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        // The index buffer binding is stored in the vertex array, so it has to be bound while
        // g.vao is; DrawMesh then binds the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->triangles().size() * sizeof(uint32_t)),
                     mesh->triangles().data(), GL_STATIC_DRAW);
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        // Each pointer call takes the buffer bound to GL_ARRAY_BUFFER at that moment. The
        // locations 0, 1 and 2 match the mesh vertex shader's.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
        g.count = static_cast<GLsizei>(mesh->triangles().size());
        return &g;
    }

    // Returns a GL texture for tex, or the white one when it is null, has no size or has no
    // complete pixels. An upload here changes the texture binding, so callers bind the result
    // themselves.
    GLuint TextureId(const std::shared_ptr<Texture>& tex) {
        if (!tex) return _white;
        const std::vector<uint8_t>* pixels = nullptr;
        if (auto* t2 = dynamic_cast<Texture2D*>(tex.get())) {
            // Textures known by file only are read on first use; one failed read is not retried.
            if (t2->pixels.empty() && !t2->file.empty() && _triedFiles.insert(t2->file).second) t2->LoadPixels();
            // Taken after the possible load, which is what fills the list.
            pixels = &t2->pixels;
        }
        if (auto* rt = dynamic_cast<RenderTexture*>(tex.get())) pixels = &rt->pixels;
        if (tex->width() <= 0 || tex->height() <= 0) return _white;
        // GL would read width x height x 4 bytes whatever the list holds, so a shorter one must
        // not reach it: a 64 x 64 texture needs 16384 bytes.
        if (!pixels || pixels->size() < static_cast<size_t>(tex->width()) * tex->height() * 4) return _white;
        GpuTexture& g = _textures[tex.get()];
        // The source must still be alive as well as the version equal, since a new texture at an
        // old address could carry the same number.
        if (g.id && !g.source.expired() && g.version == tex->version()) return g.id;
        if (g.id) glDeleteTextures(1, &g.id);
        // The texture is made anew and not overwritten, which also covers a change of size.
        g.id = MakeTexture(tex->width(), tex->height(), GL_RGBA8, GL_RGBA, pixels->data());
        g.source = tex;
        g.version = tex->version();
        return g.id;
    }

    // Returns the atlas texture, left bound, after copying the atlas again if its version has
    // moved.
    GLuint FontTextureId(GlyphAtlas& font) {
        glBindTexture(GL_TEXTURE_2D, _fontTexture);
        if (_fontVersion != font.atlasVersion()) {
            // The atlas has one byte a texel. GL's default alignment of four would expect padded
            // rows for a width that is not a multiple of four.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::AtlasSize, GlyphAtlas::AtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                         font.atlas().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            _fontVersion = font.atlasVersion();
        }
        return _fontTexture;
    }

    static void SetMatrix(GLuint prog, const char* name, const Matrix4x4& m) {
        // A name the shader does not use gives location -1, which GL ignores. The matrix is handed
        // over in column order, hence no transpose.
        glUniformMatrix4fv(glGetUniformLocation(prog, name), 1, GL_FALSE, &m.m[0][0]);
    }

    // Draws straight into the window when the camera has neither a target texture nor an enabled
    // effect. Otherwise it draws into an offscreen target, runs the effects over it, and copies
    // the result to the texture's pixels or to the camera's part of the window.
    void DrawCamera(Camera* cam) {
        std::vector<ImageEffect*> effects;
        for (auto* fx : cam->GetComponents<ImageEffect>())
            if (fx->enabled()) effects.push_back(fx);
        const bool offscreen = cam->targetTexture || !effects.empty();
        const Rect pr = cam->pixelRect();
        const int pw = static_cast<int>(pr.width), ph = static_cast<int>(pr.height);
        if (offscreen) {
            _targetA.Ensure(pw, ph);
            glBindFramebuffer(GL_FRAMEBUFFER, _targetA.fbo);
            glViewport(0, 0, pw, ph);
            glDisable(GL_SCISSOR_TEST);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(static_cast<GLint>(pr.x), static_cast<GLint>(pr.y), pw, ph);
            // The viewport does not limit glClear, but the scissor does: a camera covering part of
            // the window must not wipe the others' images.
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(pr.x), static_cast<GLint>(pr.y), pw, ph);
        }
        GLbitfield clear = 0;
        if (cam->clearFlags == CameraClearFlags::Skybox || cam->clearFlags == CameraClearFlags::SolidColor) {
            Color bg = cam->backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        } else if (cam->clearFlags == CameraClearFlags::Depth) {
            clear |= GL_DEPTH_BUFFER_BIT;
        }
        // The target is shared, so its depth comes from whatever was drawn there before and would
        // hide this camera's scene.
        if (offscreen) clear |= GL_DEPTH_BUFFER_BIT;
        if (clear) glClear(clear);

        DrawScene(cam);
        // The effect passes and the next camera set up their own areas and must not be cut by this
        // one.
        glDisable(GL_SCISSOR_TEST);
        if (!offscreen) return;

        // Each pass reads one target and writes the other.
        Target* src = &_targetA;
        Target* dst = &_targetB;
        for (ImageEffect* fx : effects) {
            dst->Ensure(pw, ph);
            glBindFramebuffer(GL_FRAMEBUFFER, dst->fbo);
            glViewport(0, 0, pw, ph);
            PostPass(src->color, fx, pw, ph);
            // After the swap src is the image just written. With no effects it is still the scene
            // itself, so the code below reads src in both cases.
            std::swap(src, dst);
        }
        // The image is read back to main memory, because TextureId uploads a render texture from
        // its pixels like any other texture.
        if (cam->targetTexture) {
            RenderTexture& rt = *cam->targetTexture;
            if (!rt.IsCreated()) rt.Create();
            rt.pixels.resize(static_cast<size_t>(rt.width()) * rt.height() * 4);
            // Read into a separate buffer first, as the camera may cover only a part of the
            // texture. Texels outside its rectangle keep their old values.
            std::vector<uint8_t> image(static_cast<size_t>(pw) * ph * 4);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, src->fbo);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
            // The camera's viewport within the texture.
            const int ox = static_cast<int>(pr.x), oy = static_cast<int>(pr.y);
            for (int row = 0; row < ph && oy + row < rt.height(); ++row) {
                // Columns beyond the texture's right edge are dropped: 200 columns starting at 128
                // in a texture 256 wide copy only 128.
                const int cols = std::min(pw, rt.width() - ox);
                if (cols <= 0) break;
                std::copy_n(&image[static_cast<size_t>(row) * pw * 4], static_cast<size_t>(cols) * 4,
                            &rt.pixels[(static_cast<size_t>(oy + row) * rt.width() + ox) * 4]);
            }
            // TextureId uploads again only when the version differs, so new pixels have to be
            // announced.
            rt.MarkChanged();
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(static_cast<GLint>(pr.x), static_cast<GLint>(pr.y), pw, ph);
            // A null effect is a plain copy, here into the camera's part of the window.
            PostPass(src->color, nullptr, pw, ph);
        }
    }

    // Draws source over the whole viewport of the framebuffer now bound. The caller has to bind
    // one that does not contain source, since GL leaves reading and writing the same texture
    // undefined.
    void PostPass(GLuint source, ImageEffect* fx, int w, int h) {
        glDisable(GL_DEPTH_TEST);
        // The pass replaces the pixels underneath and must not blend with them. DrawScene and
        // DrawUi switch blending on again for themselves.
        glDisable(GL_BLEND);
        glUseProgram(_postProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        glUniform1i(glGetUniformLocation(_postProgram, "uSrc"), 0);
        // Mode 0 copies, so an effect without a material or with a pass name not listed here
        // leaves the image as it was.
        int mode = 0;
        Material* m = fx ? fx->material.get() : nullptr;
        if (fx && m) {
            if (fx->passName == "Grayscale") {
                mode = 1;
                glUniform1f(glGetUniformLocation(_postProgram, "uPower"), m->GetFloat("_Power"));
            } else if (fx->passName == "Vision") {
                mode = 2;
                Color c = m->GetColor("_VisionColor");
                glUniform4f(glGetUniformLocation(_postProgram, "uTint"), c.r, c.g, c.b, c.a);
                // Luminance as one float or as a vector of four equal ones; no power set: full strength.
                float luminance = 0;
                if (m->HasProperty("_Luminance")) {
                    const Vector4 v = m->GetVector("_Luminance");
                    luminance = v.x != 0 ? v.x : m->GetFloat("_Luminance");
                }
                glUniform4f(glGetUniformLocation(_postProgram, "uParams"), m->GetFloat("_LensRadius"), luminance, 0, 0);
                glUniform1f(glGetUniformLocation(_postProgram, "uPower"),
                            m->HasProperty("_Power") ? m->GetFloat("_Power") : 1.0f);
            } else if (fx->passName == "ScopeHole") {
                mode = 3;
                // The hole's centre and radius are in pixels from the lower left corner of the
                // image; uSize below lets the shader turn its uv into the same unit.
                glUniform4f(glGetUniformLocation(_postProgram, "uParams"), m->GetFloat("_HoleX"),
                            m->GetFloat("_HoleY"), m->GetFloat("_HoleRadius"), 0);
            }
        }
        glUniform1i(glGetUniformLocation(_postProgram, "uMode"), mode);
        glUniform2f(glGetUniformLocation(_postProgram, "uSize"), static_cast<float>(w), static_cast<float>(h));
        glBindVertexArray(_emptyVao);
        // Vertex ids 0, 1 and 2 give clip positions (-1, -1), (3, -1) and (-1, 3): one triangle
        // that covers the viewport, with no diagonal seam as two would have.
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    bool Culled(Camera* cam, SceneObject* o, const Bounds& b) const {
        // Masking with 31 keeps the shift inside the mask's 32 bits; layer 5 tests bit 32.
        if (!(cam->cullingMask & (1 << (o->layer & 31)))) return true;
        float limit = cam->layerCullDistances[o->layer & 31];
        // A layer without a distance of its own is limited by the far plane.
        if (limit <= 0) limit = cam->farClipPlane;
        Vector3 camPos = cam->transform()->position();
        // Measured to the nearest point of the bounds, so a large object stays as long as any part
        // is in range, and a camera inside the bounds gets distance 0. Direction is not tested:
        // objects behind the camera are left to GL's clipping.
        return Vector3::Distance(b.ClosestPoint(camPos), camPos) > limit;
    }

    void DrawScene(Camera* cam) {
        // Column vectors are multiplied from the right: the view matrix applies first, then the
        // projection.
        const Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        // Both sides of a triangle are drawn, whatever its winding.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

        // Used when the scene has no main directional light, so that meshes still show their
        // shape.
        Vector3 lightDir{0.3f, -1, 0.4f};
        Color lightColor = Color::white();
        float intensity = 1;
        if (Light* l = Light::MainDirectional()) {
            lightDir = l->transform()->forward();
            lightColor = l->color;
            intensity = l->intensity;
        }
        // The shader uses this vector in its dot product as it is, so its length has to be 1.
        lightDir = lightDir.normalized();

        glUseProgram(_meshProgram);
        glUniform3f(glGetUniformLocation(_meshProgram, "uLightDir"), lightDir.x, lightDir.y, lightDir.z);
        glUniform3f(glGetUniformLocation(_meshProgram, "uLightColor"), lightColor.r * intensity,
                    lightColor.g * intensity, lightColor.b * intensity);
        glUniform3f(glGetUniformLocation(_meshProgram, "uAmbient"), 0.35f, 0.36f, 0.4f);
        glUniform1i(glGetUniformLocation(_meshProgram, "uTex"), 0);
        glActiveTexture(GL_TEXTURE0);

        // Opaque meshes first, in any order; see-through ones after them, farthest first, without writing depth.
        _seeThrough.clear();
        const Vector3 eye = cam->transform()->position(), forward = cam->transform()->forward();
        for (Renderer* r : Renderer::All()) {
            if (r->forceRenderingOff || r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
            if (dynamic_cast<LineRenderer*>(r)) continue;  // a see-through quad
            const Color c = r->ResolveColor(Shader::ColorId());
            if (c.a < 1) {
                // The vector from the eye projected on the view direction: an object 3 ahead and 4
                // to the side has depth 3, not 5.
                _seeThrough.push_back({r, Vector3::Dot(r->bounds().center - eye, forward)});
                continue;
            }
            DrawMesh(cam, vp, r, c);
        }
        // The stable sort keeps renderers of equal depth in their listed order, so overlapping
        // ones do not swap places between frames while that order holds.
        std::stable_sort(_seeThrough.begin(), _seeThrough.end(), [](const Behind& a, const Behind& b) { return a.depth > b.depth; });
        // The depth test stays on: opaque meshes still hide what lies behind them, but see-through
        // ones do not cut pieces out of each other.
        glDepthMask(GL_FALSE);
        for (const Behind& b : _seeThrough) DrawMesh(cam, vp, b.renderer, b.renderer->ResolveColor(Shader::ColorId()));

        // Lines, particles and halos: camera-facing quads, farthest first.
        BuildBlendedQuads(*cam, _quads);
        _stream.clear();
        for (const BlendedQuad& q : _quads) {
            // The effects texture: plain white in its left half, a soft round spot in its right half.
            const Rect uv = q.look == BlendedQuad::Look::Glow ? Rect{0.5f + kFxInset, kFxInset, 0.5f - 2 * kFxInset, 1 - 2 * kFxInset}
                                                              : Rect{0.25f, 0.5f, 0, 0};
            // The inset glow rectangle runs from 0.515625 to 0.984375 across. The plain one has no
            // size, so its corners all sample the same white point at (0.25, 0.5).
            PushQuad(q.corners[0], q.corners[1], q.corners[2], q.corners[3], q.colors[0], q.colors[1], uv);
        }
        if (!_stream.empty()) DrawStream(vp, _fxTexture, false);
        // glClear obeys the depth mask too; left off, the next camera's depth would not be
        // cleared.
        glDepthMask(GL_TRUE);
    }

    // Draws one renderer with the colour its caller resolved. Renderers that are neither mesh nor
    // skinned mesh renderers leave mesh null and draw nothing.
    void DrawMesh(Camera* cam, const Matrix4x4& vp, Renderer* r, Color c) {
        std::shared_ptr<Mesh> mesh;
        Transform* at = r->transform();
        if (dynamic_cast<MeshRenderer*>(r)) {
            if (auto* f = r->GetComponent<MeshFilter>()) mesh = f->sharedMesh;
        } else if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            mesh = s->sharedMesh;
            at = s->DrawTransform();
        }
        // Tested before Upload, so a mesh that stays out of range takes no GPU memory.
        if (!mesh || Culled(cam, r->gameObject(), r->bounds())) return;
        GpuMesh* g = Upload(mesh);
        if (!g) return;
        glUseProgram(_meshProgram);
        const Matrix4x4& model = at->localToWorldMatrix();
        SetMatrix(_meshProgram, "uMvp", vp * model);
        SetMatrix(_meshProgram, "uModel", model);
        // Normals need the inverse transpose: under a scale of (2, 1, 1) the plain matrix would
        // tilt them off the surface. The translation plays no part, hence the 3 x 3 matrix.
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model.m)));
        glUniformMatrix3fv(glGetUniformLocation(_meshProgram, "uNormal"), 1, GL_FALSE, &normal[0][0]);
        glUniform4f(glGetUniformLocation(_meshProgram, "uColor"), c.r, c.g, c.b, c.a);
        // The default is scale 1 and offset 0, which leaves the uv as they are.
        Vector4 st = r->ResolveVector(Shader::MainTexStId(), {1, 1, 0, 0});
        glUniform4f(glGetUniformLocation(_meshProgram, "uTexSt"), st.x, st.y, st.z, st.w);
        const auto shared = r->sharedMaterial();
        const bool fade = shared && shared->shader == "DiffuseFade";
        // Set for each mesh, as uniforms keep their value in the program and a fade would carry
        // over to the next draw.
        glUniform1i(glGetUniformLocation(_meshProgram, "uFade"), fade ? 1 : 0);
        if (fade) {
            glUniform2f(glGetUniformLocation(_meshProgram, "uFadeLine"), r->ResolveFloat(Shader::PropertyToID("_FadeLineCoordinate")),
                        r->ResolveFloat(Shader::PropertyToID("_FadeLength")));
            Color fc = r->ResolveColor(Shader::PropertyToID("_FadeColor"), Color(0, 0, 0, 0));
            glUniform4f(glGetUniformLocation(_meshProgram, "uFadeColor"), fc.r, fc.g, fc.b, fc.a);
        }
        glBindTexture(GL_TEXTURE_2D, TextureId(r->ResolveTexture(Shader::MainTexId())));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    }

    // Appends two triangles, a-b-c and a-c-d, for corners given in order around the quad. The edge
    // a-b gets colour ca and the edge c-d gets cb, so a quad can shade from one to the other.
    void PushQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca, Color cb, Rect uv = {0, 0, 1, 1}) {
        auto v = [&](Vector3 p, float u, float w, Color col) {
            _stream.push_back({p.x, p.y, p.z, u, w, col.r, col.g, col.b, col.a});
        };
        v(a, uv.xMin(), uv.yMin(), ca);
        v(b, uv.xMax(), uv.yMin(), ca);
        v(c, uv.xMax(), uv.yMax(), cb);
        v(a, uv.xMin(), uv.yMin(), ca);
        v(c, uv.xMax(), uv.yMax(), cb);
        v(d, uv.xMin(), uv.yMax(), cb);
    }

    // Sends the gathered vertices as one draw call and empties the list, so vertices pushed next
    // belong to a new batch. The caller sets blending, depth and scissor.
    void DrawStream(const Matrix4x4& mvp, GLuint texture, bool coverage) {
        glUseProgram(_colorProgram);
        SetMatrix(_colorProgram, "uMvp", mvp);
        glUniform1i(glGetUniformLocation(_colorProgram, "uTex"), 0);
        glUniform1i(glGetUniformLocation(_colorProgram, "uCoverage"), coverage ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(_streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
        // Gives the buffer new storage each time, so the driver need not wait for earlier draws
        // that still read the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_stream.size() * sizeof(StreamVertex)), _stream.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_stream.size()));
        _stream.clear();
    }

    // Lets the callback fill a list of commands and draws them in order over the cameras' image.
    void DrawUi(const Window::UiDrawCallback& ui) {
        if (!ui) return;
        UiDrawList list;
        ui(list);
        if (list.commands.empty()) return;
        const int w = Screen::width(), h = Screen::height();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        // Without a depth test the order of the list decides what is on top.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glm::mat4 ortho(1.0f);
        // Maps pixels to clip space: (0, 0) becomes (-1, -1) and (w, h) becomes (1, 1). On a
        // screen 800 wide, x = 200 gives 200 * 2 / 800 - 1 = -0.5.
        ortho[0][0] = 2.0f / static_cast<float>(w);
        ortho[1][1] = 2.0f / static_cast<float>(h);
        ortho[3][0] = -1;
        ortho[3][1] = -1;
        const Matrix4x4 mvp(ortho);
        for (const UiDrawCommand& c : list.commands) {
            if (c.clipped) {
                // An empty clip shows nothing, and a negative size would be a GL error that leaves
                // the previous scissor in force.
                if (c.clip.width <= 0 || c.clip.height <= 0) continue;
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(std::floor(c.clip.x)), static_cast<GLint>(std::floor(c.clip.y)),
                          static_cast<GLsizei>(std::ceil(c.clip.width)), static_cast<GLsizei>(std::ceil(c.clip.height)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            auto corners = [&](Rect r, Rect uv, Color col) {
                PushQuad({r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0},
                         {r.xMin(), r.yMax(), 0}, col, col, uv);
            };
            if (c.kind == UiDrawCommand::Kind::Quad) {
                corners(c.rect, c.uv, c.color);
                DrawStream(mvp, TextureId(c.texture), false);
            } else if (c.kind == UiDrawCommand::Kind::Triangles) {
                // Left-over vertices that do not fill a triangle are dropped: of 8 only 6 are
                // drawn.
                const size_t n = c.vertices.size() - c.vertices.size() % 3;
                for (size_t i = 0; i < n; ++i) {
                    Vector2 p = c.vertices[i];
                    // A list of uvs shorter than the vertices is allowed; the rest use (0, 0).
                    Vector2 t = i < c.uvs.size() ? c.uvs[i] : Vector2::zero();
                    _stream.push_back({p.x, p.y, 0, t.x, t.y, c.color.r, c.color.g, c.color.b, c.color.a});
                }
                if (!_stream.empty()) DrawStream(mvp, TextureId(c.texture), false);
            } else if (c.kind == UiDrawCommand::Kind::Glyphs) {
                GlyphAtlas* font = GlyphAtlas::Default();
                // Without a default atlas there is nothing to draw letters from, so the command is
                // skipped.
                if (!font) continue;
                std::vector<std::pair<uint32_t, Vector2>> pens;
                pens.reserve(c.glyphs.size());
                for (const UiGlyph& g : c.glyphs) pens.emplace_back(g.codepoint, g.pen);
                for (const GlyphQuad& g : font->Place(pens, c.fontSize)) corners(g.screen, g.atlasUv, c.color);
                // The texture is asked for after Place, so an atlas version that moved while the
                // glyphs were placed is uploaded before they are drawn.
                if (!_stream.empty()) DrawStream(mvp, FontTextureId(*font), true);
            } else if (GlyphAtlas* font = GlyphAtlas::Default()) {
                // Here the atlas breaks the text up and positions it in the rectangle itself,
                // whereas the Glyphs kind brings ready pen positions.
                for (const GlyphQuad& g : font->Layout(c.text, c.fontSize, c.rect, c.anchor))
                    corners(g.screen, g.atlasUv, c.color);
                if (!_stream.empty()) DrawStream(mvp, FontTextureId(*font), true);
            }
        }
        // The last command may have left its clip on.
        glDisable(GL_SCISSOR_TEST);
    }
};

}  // namespace

// The backend comes back unopened: Open has to be called, and its result checked, before it is
// used.
std::unique_ptr<WindowBackend> CreateGlWindowBackend() { return std::make_unique<GlWindowBackend>(); }

#endif
