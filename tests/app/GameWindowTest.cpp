// The real game in a window under Xvfb: from the first scene through the consent popup (answered by the
// autoplay's tap) to the first level, whose screenshot shows the HUD's fire control and its CJK label; and the
// UI adapter's canvases, CJK text and ad card in pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ScreenShot.h"
#include "support/XvfbRun.h"
#include "app/Autoplay.h"
#include "app/Game.h"
#include "app/GameOptions.h"
#include "app/GameWindow.h"
#include "content/templates/LevelCanvas.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/store/Preferences.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Texture.h"
#include "platform/ui/Ui.h"
#include "platform/window/UiDrawAdapter.h"
#include "platform/window/Window.h"
#include "platform/window/WindowAdOverlay.h"

namespace {

// One windowed frame as the game runs it, leaving the drawn frame readable.
bool Frame1(Autoplay* autoplay) {
    if (!Window::PumpEvents()) return false;
    if (autoplay) autoplay->Step();
    Engine::Step();
    return true;
}

void PlayFromTheFirstScene() {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    PreferenceStore::OpenInMemory();  // a new player: the consent popup shows
    ASSERT_TRUE(GameWindow::Open(1280, 720));
    ASSERT_EQ(Screen::width(), 1280);
    bool levelStarted = false;
    auto token = SceneManager::sceneLoaded().AddListener([&](Scene* s) {
        if (s->name == "Level_1_1") levelStarted = true;
    });
    SceneManager::LoadScene(kFirstScene);
    Autoplay autoplay;

    // The popup first: the autoplay waits until its accept button has been checked on screen.
    Vector2 tap;
    int shownFor = 0;
    for (int i = 0; i < 1200 && shownFor < 15; ++i) {
        ASSERT_TRUE(Frame1(nullptr));
        if (Autoplay::FindTapPoint("PrivacyPolicyPopup", "AcceptButton", tap)) ++shownFor;
        if (shownFor < 15) Window::Present();
    }
    ASSERT_EQ(shownFor, 15) << "the consent popup never took taps";
    const Shot frame = Shot::Take("consent");
    ASSERT_FALSE(frame.rgba.empty());
    EXPECT_GT(frame.Colours(frame.Bounds()), 3);
    Transform* accept = FindUnder("PrivacyPolicyPopup", "AcceptButton", true);
    ASSERT_NE(accept, nullptr);
    const Rect button = ScreenRect(accept);
    const Color green = accept->gameObject()->GetComponent<Image>()->color;
    // The button is drawn where its rect says: its colour just inside the left edge, not just outside.
    EXPECT_TRUE(Near(frame.At({button.x + 6, button.center().y}), green));
    EXPECT_TRUE(Near(frame.At({button.xMax() - 6, button.center().y}), green));
    EXPECT_FALSE(Near(frame.At({button.x - 6, button.center().y}), green));
    EXPECT_FALSE(Near(frame.At({button.center().x, button.yMax() + 6}), green));
    // Its label ("Accept", white) puts glyph pixels into the button and none beside it.
    EXPECT_GT(frame.Count(button, White), 40);
    EXPECT_EQ(frame.Count({button.x + 2, button.y + 2, 12, button.height - 4}, White), 0);
    Window::Present();

    // The autoplay taps Accept as a finger would; the first level starts behind the load screen.
    for (int i = 0; i < 1800 && !levelStarted; ++i) {
        ASSERT_TRUE(Frame1(&autoplay));
        Window::Present();
    }
    ASSERT_TRUE(levelStarted) << "Level_1_1 never started";
    EXPECT_GE(autoplay.ConsentTaps(), 1);
    EXPECT_NE(PreferenceStore::GetInt("OrvantisGDPR", 0), 0);
    EXPECT_EQ(FindUnder("PrivacyPolicyPopup", "AcceptButton", true), nullptr);

    // The HUD shows at the level start: wait until its fire control takes taps, then for its fade-in.
    Vector2 firePoint;
    int hudFor = 0;
    for (int i = 0; i < 1800 && hudFor < 30; ++i) {
        ASSERT_TRUE(Frame1(&autoplay));
        if (Autoplay::FindTapPoint(LevelCanvasNames::Controls, LevelCanvasNames::Fire, firePoint)) ++hudFor;
        if (hudFor < 30) Window::Present();
    }
    ASSERT_EQ(hudFor, 30) << "the level's HUD never showed its fire control";
    auto path = std::filesystem::temp_directory_path() / ("ridgeline-level-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(Window::SaveScreenshot(path.string()));
    auto shot = Texture2D::Load(path.string());
    if (const auto keep = Shot::KeptAs("Level_1_1-first"); !keep.empty())
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(path);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 1280);
    ASSERT_EQ(shot->height(), 720);
    const Shot level{shot->pixels, shot->width(), shot->height()};
    ASSERT_EQ(level.rgba.size(), size_t(1280) * 720 * 4);

    // (a) The level is drawn: the frame is not one colour.
    EXPECT_GT(level.Colours(level.Bounds()), 3);

    // (b) The fire control is drawn where its rect says: its colour inside the rect's corners, not outside.
    Transform* fire = LevelHud(LevelCanvasNames::Fire, true);
    ASSERT_NE(fire, nullptr);
    const Rect fireRect = ScreenRect(fire);
    ASSERT_GT(fireRect.width, 40);
    EXPECT_TRUE(fireRect.Contains(firePoint));
    const Color fireColour = fire->gameObject()->GetComponent<Image>()->color;
    for (Vector2 in : {Vector2{fireRect.x + 6, fireRect.y + 6}, Vector2{fireRect.xMax() - 6, fireRect.y + 6},
                       Vector2{fireRect.x + 6, fireRect.yMax() - 6}, Vector2{fireRect.xMax() - 6, fireRect.yMax() - 6}})
        EXPECT_TRUE(Near(level.At(in), fireColour)) << "inside the fire control at " << in.x << "," << in.y;
    EXPECT_FALSE(Near(level.At({fireRect.x - 6, fireRect.center().y}), fireColour));
    EXPECT_FALSE(Near(level.At({fireRect.center().x, fireRect.yMax() + 6}), fireColour));

    // (c) Its CJK label puts glyph pixels into the middle of the control and none along its edges.
    Transform* label = fire->Find("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject()->GetComponent<Text>()->text, "开火");
    const Rect middle{fireRect.x + 8, fireRect.center().y - 20, fireRect.width - 16, 40};
    EXPECT_GT(level.Count(middle, White), 80);
    EXPECT_EQ(level.Count({fireRect.x + 2, fireRect.y + 2, fireRect.width - 4, 16}, White), 0);
    ::testing::Test::RecordProperty("level_frame_colours", level.Colours(level.Bounds()));

    SceneManager::sceneLoaded().RemoveListener(token);
    GameWindow::Close();
    Engine::Shutdown();
}

void DrawCanvasesAndAdCard() {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    PreferenceStore::OpenInMemory();
    ASSERT_TRUE(Window::Open(320, 240, "Ridgeline UI test"));
    UiDrawAdapter::Install();
    WindowAdOverlay::Enable();

    auto* root = RectTransform::Create("Hud");
    root->gameObject()->AddComponent<Canvas>();
    auto make = [&](const char* name, Rect r) {
        auto* t = RectTransform::Create(name, root->transform());
        t->SetAnchors({0, 0}, {0, 0});
        t->SetPivot({0, 0});
        t->SetSizeDelta(r.size());
        t->SetAnchoredPosition(r.min());
        return t;
    };
    const Rect fire{250, 20, 50, 50};
    make("Fire", fire)->gameObject()->AddComponent<Image>()->color = Color::green();
    // A radial fill, half done from the bottom clockwise: its left half is drawn.
    auto* dial = make("Dial", {20, 20, 60, 60})->gameObject()->AddComponent<Image>();
    dial->color = Color::blue();
    dial->type = ImageType::Filled;
    dial->fillAmount = 0.5f;
    // A CJK label.
    const Rect label{10, 150, 200, 60};
    auto* text = make("Label", label)->gameObject()->AddComponent<Text>();
    text->text = "开火射击";
    text->fontSize = 36;
    text->alignment = TextAnchor::MiddleLeft;
    // A mask that shows only the lower half of a white panel.
    auto* masked = make("Mask", {120, 20, 100, 30});
    masked->gameObject()->AddComponent<RectMask2D>();
    auto* inner = RectTransform::Create("Inner", masked->transform());
    inner->SetAnchors({0, 0}, {1, 0});
    inner->SetPivot({0.5f, 0});
    inner->SetSizeDelta({0, 60});
    inner->SetAnchoredPosition({0, 0});
    inner->gameObject()->AddComponent<Image>()->color = Color::white();
    // Half the alpha of a group.
    auto* faded = make("Faded", {120, 80, 40, 40});
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    faded->gameObject()->AddComponent<Image>()->color = Color::white();

    Engine::RunFrames(3);
    Shot f = Shot::Take("canvases");
    ASSERT_FALSE(f.rgba.empty());
    EXPECT_TRUE(Near(f.At(fire.center()), Color::green(), 1));
    EXPECT_FALSE(Near(f.At({fire.x - 3, fire.center().y}), Color::green(), 1));
    EXPECT_TRUE(Near(f.At({35, 50}), Color::blue(), 1));
    EXPECT_FALSE(Near(f.At({65, 50}), Color::blue(), 30));
    EXPECT_GT(f.Count(label, White), 100);
    EXPECT_TRUE(Near(f.At({170, 35}), Color::white(), 1));  // inside the mask
    EXPECT_FALSE(Near(f.At({170, 65}), Color::white(), 40));  // above it: cut away
    const uint8_t* half = f.At({140, 100});
    EXPECT_GT(half[0], 110);
    EXPECT_LT(half[0], 160);

    // A full-screen ad covers every canvas with its card until it is closed.
    double now = 0;
    AdsSdk::SetClock([&] { return now; });
    AdsSdk::SetInitDelay(0);
    AdsSdk::SetLoadDelay(0);
    AdsSdk::Initialize({"unit"}, [](AdsSdk::SdkConfiguration) {});
    Engine::RunFrames(2);
    AdsSdk::Load("unit", AdsSdk::Format::Rewarded);
    Engine::RunFrames(2);
    AdsSdk::Show("unit", "test");
    Engine::RunFrames(2);
    ASSERT_TRUE(WindowAdOverlay::Active());
    f = Shot::Take("ad-card");
    ASSERT_FALSE(f.rgba.empty());
    const auto layout = WindowAdOverlay::LayoutFor(320, 240);
    EXPECT_TRUE(Near(f.At({layout.card.x + 2, layout.card.y + 2}), Color(0.93f, 0.93f, 0.95f, 1)));
    EXPECT_TRUE(Near(f.At({layout.closeButton.x + 2, layout.closeButton.y + 2}), Color(0.8f, 0.22f, 0.2f, 1)));
    EXPECT_FALSE(Near(f.At(fire.center()), Color::green(), 1));
    AdsSdk::CloseCurrentAd();
    Engine::RunFrames(2);
    f = Shot::Take("ad-closed");
    ASSERT_FALSE(f.rgba.empty());
    EXPECT_TRUE(Near(f.At(fire.center()), Color::green(), 1));

    WindowAdOverlay::Disable();
    Window::SetUiDrawCallback(nullptr);
    Window::Close();
    Engine::Shutdown();
}

void ScreenshotFromTheCommandLine() {
    auto dir = std::filesystem::temp_directory_path() / ("ridgeline-shot-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    GameOptions options = GameOptions::Parse({"--screenshot", (dir / "frame.png").string(), "--frames", "20",
                                              "--data-dir", dir.string(), "--fixed-step"});
    ASSERT_TRUE(options.error.empty());
    EXPECT_TRUE(options.fixedStep);
    EXPECT_EQ(RunGame(options), 0);
    auto shot = Texture2D::Load((dir / "frame.png").string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 1280);
    EXPECT_EQ(shot->height(), 720);
    // A disk that is full, or a folder that is not there: the run fails and leaves no truncated file.
    for (const std::string& target : {std::string("/dev/full"), (dir / "missing" / "frame.png").string()}) {
        GameOptions failing = GameOptions::Parse({"--screenshot", target, "--frames", "5", "--data-dir", dir.string()});
        EXPECT_EQ(RunGame(failing), 1) << target;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    // A series: one run, a numbered picture every N frames.
    GameOptions series = GameOptions::Parse({"--screenshot", (dir / "road.png").string(), "--screenshot-every", "10",
                                             "--frames", "25", "--data-dir", dir.string(), "--fixed-step"});
    ASSERT_TRUE(series.error.empty()) << series.error;
    EXPECT_EQ(RunGame(series), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "road-10.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "road-20.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "road.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "road-30.png"));
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--screenshot-every", "10"},
                                                 {"--screenshot", "a.png", "--screenshot-every", "0"}})
        EXPECT_FALSE(GameOptions::Parse(bad).error.empty()) << bad.back();
    std::filesystem::remove_all(dir);
}

}  // namespace

TEST(GameWindow, PlaysFromTheFirstSceneToTheFirstLevelUnderXvfb) {
    RIDGELINE_UNDER_XVFB("GameWindow", "PlaysFromTheFirstSceneToTheFirstLevelUnderXvfb", "1280x720x24",
                         PlayFromTheFirstScene);
}

TEST(GameWindow, DrawsCanvasesCjkTextAndTheAdCardUnderXvfb) {
    RIDGELINE_UNDER_XVFB("GameWindow", "DrawsCanvasesCjkTextAndTheAdCardUnderXvfb", "640x480x24",
                         DrawCanvasesAndAdCard);
}

TEST(GameWindow, WritesTheScreenshotOfFrameNUnderXvfb) {
    RIDGELINE_UNDER_XVFB("GameWindow", "WritesTheScreenshotOfFrameNUnderXvfb", "1280x720x24",
                         ScreenshotFromTheCommandLine);
}
