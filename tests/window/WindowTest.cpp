// Draws a small scene in a real window under Xvfb and checks the pixels. The test re-runs itself inside
// xvfb-run so it never needs the developer's display; in CI (CI=true) a missing xvfb-run is a failure.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/window/Window.h"
#include "support/XvfbRun.h"

namespace {
struct Pixels {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

void DrawSceneAndCheck() {
    Engine::Init({});
    PreferenceStore::OpenInMemory();
    ASSERT_TRUE(Window::Open(320, 240, "Ridgeline test"));
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 240);

    auto* camObj = SceneObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({0, 1.5f, -4});
    camObj->transform()->LookAt({0, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.1f, 0.1f, 0.3f, 1};

    auto* sun = SceneObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();

    auto* cube = CreatePrimitiveObject(PrimitiveType::Cube, "Crate");
    cube->GetComponent<MeshRenderer>()->material()->SetColor(Color::red());

    auto* lineObj = SceneObject::Create("Line");
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->SetPositions({{-2, -0.5f, 0}, {2, -0.5f, 0}});
    line->SetColors(Color::yellow(), Color::yellow());

    auto* fx = SceneObject::Create("Sparks");
    fx->transform()->SetPosition({1.5f, 1, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->Emit(20);

    const Rect fire{250, 20, 50, 50};
    const Rect label{10, 170, 150, 60};
    Window::SetUiDrawCallback([&](UiDrawList& ui) {
        ui.AddQuad(fire, Color::green());
        ui.AddText("开火射击", label, 36, Color::white(), TextAnchor::MiddleLeft);
        // Clipped away entirely: must not show.
        ui.AddQuad({0, 0, 40, 40}, Color::white()).clipped = true;
    });

    AudioSource* speaker = camObj->AddComponent<AudioSource>();
    speaker->clip = AudioClips::Beep("UiClick", 660, 0.05f);

    // On the fixed-step clock a slow frame still counts as one step, so a loaded machine plays the same.
    Window::UseWallClock();
    Window::UseFixedStepClock();
    const double before = Time::unscaledTime();
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Engine::Step();
    }
    EXPECT_NEAR(Time::unscaledTime() - before, 3 * Engine::Config().fixedFrameDelta, 1e-5);
    Pixels px;
    ASSERT_TRUE(Window::ReadPixels(px.rgba, px.w, px.h));
    ASSERT_EQ(px.w, 320);
    ASSERT_EQ(px.h, 240);

    // The cube sits at the centre of the view: mostly red there.
    const uint8_t* c = px.At(160, 120);
    EXPECT_GT(c[0], 60);
    EXPECT_LT(c[1], 40);
    EXPECT_LT(c[2], 40);
    // The background colour in a corner the scene leaves free.
    const uint8_t* bg = px.At(5, 120);
    EXPECT_NEAR(bg[2], 77, 4);
    // The UI quad is drawn where its rect says (bottom-left origin).
    const uint8_t* q = px.At(static_cast<int>(fire.center().x), static_cast<int>(fire.center().y));
    EXPECT_EQ(q[0], 0);
    EXPECT_EQ(q[1], 255);
    EXPECT_EQ(q[2], 0);
    EXPECT_NE(px.At(static_cast<int>(fire.x) - 3, static_cast<int>(fire.center().y))[1], 255);
    // The CJK label puts bright glyph pixels into its rect, and nothing white outside the clip.
    int bright = 0;
    for (int y = static_cast<int>(label.y); y < static_cast<int>(label.yMax()); ++y)
        for (int x = static_cast<int>(label.x); x < static_cast<int>(label.xMax()); ++x)
            if (px.At(x, y)[0] > 200 && px.At(x, y)[1] > 200 && px.At(x, y)[2] > 200) ++bright;
    EXPECT_GT(bright, 100);
    EXPECT_LT(px.At(20, 20)[0], 250);

    // The screenshot file says the same.
    auto path = std::filesystem::temp_directory_path() / ("ridgeline-window-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(Window::SaveScreenshot(path.string()));
    Window::Present();
    auto shot = Texture2D::Load(path.string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 320);
    int differing = 0;
    Color first = shot->GetPixel(0, 0);
    for (int y = 0; y < shot->height(); y += 4)
        for (int x = 0; x < shot->width(); x += 4)
            if (!(shot->GetPixel(x, y) == first)) ++differing;
    EXPECT_GT(differing, 100);
    EXPECT_EQ(shot->GetPixel(static_cast<int>(fire.center().x), static_cast<int>(fire.center().y)), Color::green());
    std::filesystem::remove(path);

    // After a present the frame is drawn again for a screenshot.
    ASSERT_TRUE(Window::ReadPixels(px.rgba, px.w, px.h));
    EXPECT_EQ(px.At(static_cast<int>(fire.center().x), static_cast<int>(fire.center().y))[1], 255);

    // A render texture camera fills the texture's pixels.
    auto rt = std::make_shared<RenderTexture>(32, 32);
    auto* rtCam = SceneObject::Create("Preview");
    rtCam->transform()->SetPosition({0, 0, -3});
    auto* preview = rtCam->AddComponent<Camera>();
    preview->targetTexture = rt;
    preview->clearFlags = CameraClearFlags::SolidColor;
    preview->backgroundColor = Color::black();
    Engine::RunFrames(1);
    ASSERT_EQ(rt->pixels.size(), 32u * 32u * 4u);
    EXPECT_GT(rt->pixels[(16 * 32 + 16) * 4], 60);  // the red cube in the middle

    EXPECT_TRUE(Window::PumpEvents());
    Window::Close();
    Engine::Shutdown();
}

// See-through things over what is behind them: particles made nearest first still blend far to near, a
// translucent quad made before the cube behind it lets the cube show, a halo glows at its middle and fades.
void DrawSeeThroughAndCheck() {
    Engine::Init({});
    PreferenceStore::OpenInMemory();
    ASSERT_TRUE(Window::Open(320, 240, "Ridgeline test"));
    auto* camObj = SceneObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();

    auto spot = [](Vector3 at, float size, Color c) {
        auto* ps = SceneObject::Create("Smoke")->AddComponent<ParticleSystem>();
        ps->transform()->SetPosition(at);
        ps->playOnAwake = false;
        ps->shape = ParticleShape::Box;
        ps->shapeRadius = 0;
        ps->startSpeed = 0;
        ps->startSize = size;
        ps->startLifetime = 100;
        ps->startColor = c;
        ps->Emit(1);
    };
    spot({0, 0, -3}, 2, {1, 0, 0, 0.6f});
    spot({0, 0, 0}, 4, {0, 1, 0, 0.6f});

    auto* glass = CreatePrimitiveObject(PrimitiveType::Quad, "Glass");
    glass->transform()->SetPosition({3, 0, -2});
    glass->transform()->SetLocalScale({3, 3, 3});
    glass->GetComponent<MeshRenderer>()->material()->SetColor({1, 1, 1, 0.5f});
    auto* crate = CreatePrimitiveObject(PrimitiveType::Cube, "Crate");
    crate->transform()->SetPosition({3, 0, 0});
    crate->GetComponent<MeshRenderer>()->material()->SetColor(Color::blue());

    auto* lamp = SceneObject::Create("Lamp");
    lamp->transform()->SetPosition({-5, 0, 0});
    auto* halo = lamp->AddComponent<Halo>();
    halo->color = Color::green();
    halo->size = 1;

    Engine::RunFrames(2);
    Pixels px;
    ASSERT_TRUE(Window::ReadPixels(px.rgba, px.w, px.h));
    if (const char* dir = std::getenv("RIDGELINE_KEEP_SHOTS"))  // to look at
        Window::SaveScreenshot((std::filesystem::path(dir) / "see-through.png").string());
    auto at = [&](Vector3 world) {
        const Vector3 s = cam->WorldToScreenPoint(world);
        return px.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // The near red over the far green: red leads. Drawn the other way round, green would.
    const uint8_t* smoke = at({0, 0, 0});
    EXPECT_GT(smoke[0], smoke[1] + 50) << int(smoke[0]) << "," << int(smoke[1]);
    EXPECT_GT(smoke[1], 30) << "the far particle is not behind the near one";
    // The crate shows blue through the glass in front of it.
    const uint8_t* behindGlass = at({3, 0, -0.5f});
    EXPECT_GT(behindGlass[2], behindGlass[0] + 25) << int(behindGlass[0]) << "," << int(behindGlass[2]);
    EXPECT_GT(behindGlass[0], 60) << "no glass over the crate";
    // The halo: bright in the middle, all but gone near its rim, nothing beyond.
    EXPECT_GT(at({-5, 0, 0})[1], 200);
    EXPECT_LT(at({-5 + 0.85f, 0, 0})[1], 60);
    EXPECT_GT(at({-5 + 0.4f, 0, 0})[1], at({-5 + 0.7f, 0, 0})[1]);
    EXPECT_EQ(at({-5 + 1.2f, 0, 0})[1], 0);

    Window::Close();
    Engine::Shutdown();
}
// Mouse events posted into the window system's queue arrive as the player's own: through the pump, the
// bridge and the input layer, at the screen pixel they were posted for (the screen counts from the bottom).
void PostedMouseReachesTheInputLayer() {
    Engine::Init({});
    PreferenceStore::OpenInMemory();
    ASSERT_TRUE(Window::Open(320, 240, "Ridgeline test"));
    const Vector2 at{100, 50};
    auto frame = [] {
        EXPECT_TRUE(Window::PumpEvents());
        Engine::Step();
    };
    // The X server's own pointer enters the new window first, where it happens to be.
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_TRUE(Window::PostMouse(at, Window::MouseAction::Move));
    frame();
    EXPECT_FLOAT_EQ(Window::Input().mousePosition.x, at.x);
    EXPECT_FLOAT_EQ(Window::Input().mousePosition.y, at.y);
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_TRUE(Window::PostMouse(at, Window::MouseAction::Press));
    frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, at.x);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, at.y);
    // A drag with the button held, then the release where the drag ended.
    ASSERT_TRUE(Window::PostMouse({140, 90}, Window::MouseAction::Move));
    frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Window::Input().pointers[0].delta.x, 40);
    EXPECT_FLOAT_EQ(Window::Input().pointers[0].delta.y, 40);
    ASSERT_TRUE(Window::PostMouse({140, 90}, Window::MouseAction::Release));
    frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Keys by their window names.
    ASSERT_TRUE(Window::PostKey("Space", true));
    frame();
    EXPECT_TRUE(Window::Input().KeyDown("Space"));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    ASSERT_TRUE(Window::PostKey("Space", false));
    frame();
    EXPECT_TRUE(Window::Input().KeyUp("Space"));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Window::PostKey("No such key", true));
    Window::Close();
    EXPECT_FALSE(Window::PostMouse(at, Window::MouseAction::Press)) << "posted without a window";
    Engine::Shutdown();
}
}  // namespace

TEST(Window, DrawsSeeThroughThingsFarthestFirstUnderXvfb) {
    Log::SetConsoleEnabled(false);
    RIDGELINE_UNDER_XVFB("Window", "DrawsSeeThroughThingsFarthestFirstUnderXvfb", "640x480x24", DrawSeeThroughAndCheck);
}

TEST(Window, DrawsTheSceneAndUiUnderXvfb) {
    Log::SetConsoleEnabled(false);
    RIDGELINE_UNDER_XVFB("Window", "DrawsTheSceneAndUiUnderXvfb", "640x480x24", DrawSceneAndCheck);
}

TEST(Window, PostedMouseEventsArriveAsThePlayersUnderXvfb) {
    Log::SetConsoleEnabled(false);
    RIDGELINE_UNDER_XVFB("Window", "PostedMouseEventsArriveAsThePlayersUnderXvfb", "640x480x24", PostedMouseReachesTheInputLayer);
}
