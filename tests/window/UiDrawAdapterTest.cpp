// The window's UI adapter, input bridge and ad card, headless: what they hand on, not how GL draws it.
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include <cmath>

#include "platform/sdk/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/ui/Input.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/core/Screen.h"
#include "platform/render/Texture.h"
#include "platform/window/UiDrawAdapter.h"
#include "platform/window/WindowAdOverlay.h"
#include "platform/window/WindowInputBridge.h"

namespace {

// Sums half the cross product of two edges per triangle. The absolute value makes winding
// irrelevant, and overlapping triangles count twice, so a fill that covers a spot twice does not
// pass as the right area.
float Area(const std::vector<Vector2>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vector2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
        a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

// Averages the triangles' centres weighted by area, so the result does not depend on how a shape
// is cut up. With no area the undivided sum is returned, which avoids a division by zero.
Vector2 Centroid(const std::vector<Vector2>& tris) {
    Vector2 c;
    float total = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vector2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
        float a = std::abs(u.x * v.y - u.y * v.x) * 0.5f;
        c += (tris[i] + tris[i + 1] + tris[i + 2]) * (a / 3.0f);
        total += a;
    }
    return total > 0 ? c * (1.0f / total) : c;
}

class WindowPartsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(800, 600);
    }
    // The overlay and adapter are put away while the engine is still up; the screen is reset last
    // so that 800 x 600 does not carry over into the next test.
    void TearDown() override {
        WindowAdOverlay::Disable();
        UiDrawAdapter::Reset();
        EngineTest::TearDown();
        Screen::Reset();
    }
};

}  // namespace

// Shapes are given in a unit square with its origin at the bottom left. Area alone cannot tell a
// left half from a right half, so the centre of mass is checked as well.
TEST(UiFill, FilledShapesCoverTheRightPart) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
        Vector2 centroid;  // where the filled part's centre of mass sits
    };
    // Horizontal 0.3 from origin 0 covers x 0 to 0.3, centre 0.15; from origin 1 it covers 0.7 to
    // 1, centre 0.85. Vertical from origin 1 fills downwards from the top, so half covers y 0.5 to
    // 1, centre 0.75. Radial360 starts at the bottom for origin 0 and at the top for origin 2.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {0.15f, 0.5f}},
        {FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {0.85f, 0.5f}},
        {FillMethod::Vertical, 1, true, 0.5f, 0.5f, {0.5f, 0.75f}},
        {FillMethod::Radial360, 0, true, 1.0f, 1.0f, {0.5f, 0.5f}},
        // From the bottom, clockwise: the bottom-left quarter, then the left half.
        {FillMethod::Radial360, 0, true, 0.25f, 0.25f, {0.25f, 0.25f}},
        {FillMethod::Radial360, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}},
        {FillMethod::Radial360, 0, false, 0.5f, 0.5f, {0.75f, 0.5f}},
        {FillMethod::Radial360, 2, true, 0.25f, 0.25f, {0.75f, 0.75f}},
        // Half a half-disc about the bottom edge's middle, clockwise from the left: the left half.
        {FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}},
        // A quarter about the bottom-left corner, counter-clockwise from the right edge: below the diagonal.
        {FillMethod::Radial90, 0, false, 0.5f, 0.5f, {2.0f / 3.0f, 1.0f / 3.0f}},
        {FillMethod::Radial90, 0, true, 0.5f, 0.5f, {1.0f / 3.0f, 2.0f / 3.0f}},
        {FillMethod::Radial360, 1, true, 0.0f, 0.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << c.origin << " cw "
                                        << c.clockwise << " amount " << c.amount);
        std::vector<Vector2> tris;
        UiDrawAdapter::FillTriangles(c.method, c.origin, c.clockwise, c.amount, tris);
        EXPECT_NEAR(Area(tris), c.area, 1e-4f);
        // An empty fill has no centre of mass, so the zero row is checked by area alone.
        if (c.area > 0) {
            Vector2 m = Centroid(tris);
            EXPECT_NEAR(m.x, c.centroid.x, 0.02f);
            EXPECT_NEAR(m.y, c.centroid.y, 0.02f);
        }
        // No vertex may leave the unit square, or the fill would spill out of its rect; the slack
        // is for rounding.
        for (Vector2 p : tris) {
            EXPECT_GE(p.x, -1e-5f);
            EXPECT_LE(p.x, 1 + 1e-5f);
            EXPECT_GE(p.y, -1e-5f);
            EXPECT_LE(p.y, 1 + 1e-5f);
        }
    }
}

TEST(UiFill, SlicedPartsKeepBordersAndShrinkOnSmallRects) {
    // The arguments are the borders, the rect's size, the texture's size and whether to keep the
    // centre. Each result pairs a part of the rect with a part of the texture, both as fractions
    // from 0 to 1.
    auto parts = UiDrawAdapter::SlicedParts({10, 10, 10, 10}, {100, 40}, {30, 30}, true);
    ASSERT_EQ(parts.size(), 9u);
    // Bottom-left corner: 10 px of the rect, a third of the texture.
    EXPECT_NEAR(parts[0].first.width, 0.1f, 1e-5f);
    // The border is 10 px on both axes, but the rect is 100 x 40: 10 / 100 = 0.1 across and 10 /
    // 40 = 0.25 up. In the 30 px texture it is 10 / 30.
    EXPECT_NEAR(parts[0].first.height, 0.25f, 1e-5f);
    EXPECT_NEAR(parts[0].second.width, 1.0f / 3.0f, 1e-5f);
    // Without the centre, the nine parts become eight.
    EXPECT_EQ(UiDrawAdapter::SlicedParts({10, 10, 10, 10}, {100, 40}, {30, 30}, false).size(), 8u);
    // Borders wider than the rect share it; no centre is left.
    auto small = UiDrawAdapter::SlicedParts({10, 0, 30, 0}, {20, 20}, {64, 64}, true);
    // The side borders ask for 10 + 30 = 40 px of a 20 px rect; left unshrunk, their widths would
    // add up to 2 instead of 1. Only parts starting at y 0 are summed, so a column is not counted
    // once per row.
    float width = 0;
    for (auto& [part, uv] : small)
        if (part.y == 0) width += part.width;
    EXPECT_NEAR(width, 1.0f, 1e-5f);
    // A rect with no width gives no parts, as fractions of it would divide by zero.
    EXPECT_TRUE(UiDrawAdapter::SlicedParts({1, 1, 1, 1}, {0, 10}, {8, 8}, true).empty());
}

// Builds a masked, half-transparent panel holding a label, then a dial and a raw image beside it.
// The commands must come out parent before child and sibling after sibling, since later ones are
// drawn on top.
TEST_F(WindowPartsTest, CanvasItemsBecomeDrawCommandsInOrder) {
    auto* root = RectTransform::Create("Hud");
    root->gameObject()->AddComponent<Canvas>();
    auto* panel = RectTransform::Create("Panel", root->transform());
    panel->SetSizeDelta({200, 100});
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->gameObject()->AddComponent<RectMask2D>();
    panel->gameObject()->AddComponent<Image>()->color = Color::red();
    auto* label = RectTransform::Create("Label", panel->transform());
    label->SetSizeDelta({200, 60});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->text = "开火 Go";
    text->fontSize = 20;
    text->alignment = TextAnchor::MiddleCenter;
    auto* dial = RectTransform::Create("Dial", root->transform());
    dial->SetSizeDelta({50, 50});
    auto* fill = dial->gameObject()->AddComponent<Image>();
    fill->type = ImageType::Filled;
    fill->fillAmount = 0.5f;
    auto* rawObj = RectTransform::Create("Preview", root->transform());
    auto* raw = rawObj->gameObject()->AddComponent<RawImage>();
    // The test holds the texture through a shared pointer and gives the image a plain one, so it
    // can drop the texture later on.
    auto texture = std::make_shared<Texture2D>(4, 4);
    raw->SetTexture(texture.get());
    raw->uvRect = {0.25f, 0, 0.5f, 1};
    Engine::RunFrames(1);

    UiDrawList list;
    UiDrawAdapter::AppendCanvases(list);
    ASSERT_EQ(list.commands.size(), 4u);
    const UiDrawCommand& quad = list.commands[0];
    EXPECT_EQ(quad.kind, UiDrawCommand::Kind::Quad);
    // (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
    EXPECT_EQ(quad.rect, Rect(300, 250, 200, 100));  // centred on the 800 x 600 screen
    EXPECT_FLOAT_EQ(quad.color.a, 0.5f);              // the group's alpha
    EXPECT_TRUE(quad.clipped);
    EXPECT_EQ(quad.clip, Rect(300, 250, 200, 100));

    const UiDrawCommand& glyphs = list.commands[1];
    ASSERT_EQ(glyphs.kind, UiDrawCommand::Kind::Glyphs);
    EXPECT_EQ(glyphs.fontSize, 20);
    ASSERT_EQ(glyphs.glyphs.size(), 4u);  // the space is not drawn
    EXPECT_EQ(glyphs.glyphs[0].codepoint, 0x5F00u);
    // The label is 60 high and centred at y 300, so its rect starts at 270; each pen position has
    // to lie inside it.
    for (const UiGlyph& g : glyphs.glyphs) EXPECT_TRUE(Rect(300, 270, 200, 60).Contains(g.pen));
    EXPECT_LT(glyphs.glyphs[0].pen.x, glyphs.glyphs[3].pen.x);
    // The mask sits on the panel, yet it clips the label too, being its child.
    EXPECT_TRUE(glyphs.clipped);

    const UiDrawCommand& dialCmd = list.commands[2];
    ASSERT_EQ(dialCmd.kind, UiDrawCommand::Kind::Triangles);
    // Half of 50 x 50 is 1250 square pixels, whichever way the fill turns.
    EXPECT_NEAR(Area(dialCmd.vertices), 50 * 50 * 0.5f, 1);
    // The dial is a sibling of the masked panel, so the clip must have ended by now.
    EXPECT_FALSE(dialCmd.clipped);

    const UiDrawCommand& rawCmd = list.commands[3];
    EXPECT_EQ(rawCmd.texture.get(), texture.get());
    EXPECT_EQ(rawCmd.uv, Rect(0.25f, 0, 0.5f, 1));

    // A hidden group draws nothing; a texture that went away is not handed on.
    panel->gameObject()->GetComponent<CanvasGroup>()->alpha = 0;
    // The image's plain pointer is cleared before the texture is released, so it is not left
    // pointing at freed memory.
    raw->SetTexture(nullptr);
    texture.reset();
    // AppendCanvases adds to what the list holds, so the first pass has to be emptied out before
    // counting again.
    list.Clear();
    UiDrawAdapter::AppendCanvases(list);
    // The panel's zero alpha removes its label as well, leaving the dial and the raw image; the
    // latter still gets a command, just without a texture.
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].kind, UiDrawCommand::Kind::Triangles);
    EXPECT_EQ(list.commands[1].texture, nullptr);
}

TEST(WindowKeys, WindowKeyNamesMapToKeyCodes) {
    // Letters match in lower case too, digits map to the Alpha keys, and a name without a key
    // code, the empty one included, gives None rather than a wrong key.
    const std::pair<const char*, KeyCode> cases[] = {
        {"P", KeyCode::P},         {"a", KeyCode::A},          {"7", KeyCode::Alpha7},
        {"Escape", KeyCode::Escape}, {"F5", KeyCode::F5},      {"F12", KeyCode::F12},
        {"Left Shift", KeyCode::LeftShift}, {"Space", KeyCode::Space}, {"Up", KeyCode::UpArrow},
        {"F13", KeyCode::None},    {"Menu", KeyCode::None},    {"", KeyCode::None},
    };
    for (auto& [name, code] : cases) EXPECT_EQ(WindowInputBridge::KeyFromName(name), code) << name;
}

TEST_F(WindowPartsTest, MouseTouchesAndKeysReachTheInputLayer) {
    WindowInput in;
    WindowPointer mouse;
    mouse.position = {100, 50};
    // `pressed` says the button is held, while `down` marks only the pump in which it went down.
    mouse.pressed = mouse.down = true;
    WindowPointer finger;
    finger.id = 1;
    finger.isMouse = false;
    finger.position = {300, 200};
    finger.pressed = finger.down = true;
    in.pointers = {mouse, finger};
    // "Menu" has no key code and must do no harm among the others; "Mouse 1" arrives as a key name
    // but has to come out as mouse button 1.
    in.keysDown = {"P", "Menu", "Mouse 1"};
    in.textInput = "add 5";
    // Pumped only hands the input over; the engine frame after it makes it visible through Input.
    WindowInputBridge::Pumped(in);
    Engine::RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::inputString(), "add 5");
    ASSERT_NE(Input::GetPointer(Input::MousePointerId), nullptr);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 50));
    // The mouse is not counted as a touch. The window's pointer 1 becomes finger 0.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));

    // A frame that was not pumped again is not forwarded twice.
    Engine::RunFrames(1);
    // The press edge lasts one frame, while the held state stays until a release is pumped.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::P));

    // Drag, then release.
    in.pointers[0].down = false;
    // The mouse stays pressed with its edge cleared, which makes this a drag; only the finger and
    // the keys are released.
    in.pointers[0].delta = {10, 0};
    in.pointers[0].position = {110, 50};
    in.pointers[1].down = false;
    in.pointers[1].pressed = false;
    in.pointers[1].up = true;
    in.keysDown.clear();
    in.keysUp = {"P", "Mouse 1"};
    in.textInput.clear();
    WindowInputBridge::Pumped(in);
    Engine::RunFrames(1);
    EXPECT_EQ(Input::GetPointer(Input::MousePointerId)->delta, Vector2(10, 0));
    // A touch that has ended is still listed for the frame in which it ends.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::P));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_EQ(Input::inputString(), "");
}

namespace {
// A simulated ad on screen, on a clock the test moves.
struct AdOnScreen {
    double now = 0;
    bool rewarded = false;
    bool hidden = false;
    // Takes the ad from initialising to showing, with frames run after each stage so that it is
    // done before the next call. The clock and listeners capture `this`, so the object must stay
    // in place while the SDK can call them.
    explicit AdOnScreen(AdsSdk::Format format) {
        AdsSdk::SetClock([this] { return now; });
        AdsSdk::SetInitDelay(0);
        AdsSdk::SetLoadDelay(0);
        AdsSdk::Initialize({"unit"}, [](AdsSdk::SdkConfiguration) {});
        AdsSdk::OnRewardReceived().AddListener([this](std::string, AdsSdk::Reward, AdsSdk::AdInfo) { rewarded = true; });
        AdsSdk::OnHidden().AddListener([this](std::string, AdsSdk::AdInfo) { hidden = true; });
        Engine::RunFrames(2);
        AdsSdk::Load("unit", format);
        Engine::RunFrames(2);
        AdsSdk::Show("unit", "level_end");
        Engine::RunFrames(1);
    }
};

// One mouse pointer in the pump where it is pressed (`down` true) or released (`down` false, which
// sets only `up`).
WindowInput Tap(Vector2 at, bool down) {
    WindowInput in;
    WindowPointer p;
    p.position = at;
    p.pressed = down;
    p.down = down;
    p.up = !down;
    in.pointers = {p};
    return in;
}

// Press and release are pumped separately, as one pump holds a single state per pointer; the
// frames after the release let the click take effect.
void Click(Vector2 at) {
    WindowInputBridge::Pumped(Tap(at, true));
    Engine::RunFrames(1);
    WindowInputBridge::Pumped(Tap(at, false));
    Engine::RunFrames(2);
}
}  // namespace

TEST_F(WindowPartsTest, AdCardIsModalAndClosingEarlySkipsTheReward) {
    WindowAdOverlay::Enable();
    // A finger held on the game when the ad opens is let go.
    WindowInput held = Tap({10, 10}, true);
    WindowInputBridge::Pumped(held);
    Engine::RunFrames(1);
    // The button must be held first, or finding it released later would prove nothing.
    ASSERT_TRUE(Input::GetMouseButton(0));

    AdOnScreen ad(AdsSdk::Format::Rewarded);
    ASSERT_TRUE(WindowAdOverlay::Active());
    // The finger is still pressed here, only without a new edge, so the release the game sees
    // comes from the card and not from the player.
    held.pointers[0].down = false;
    WindowInputBridge::Pumped(held);
    Engine::RunFrames(2);
    EXPECT_FALSE(Input::GetMouseButton(0));

    UiDrawList list;
    WindowAdOverlay::Draw(list);
    bool titled = false;
    for (auto& c : list.commands) titled = titled || c.text == "Advertisement (simulated)";
    EXPECT_TRUE(titled);
    EXPECT_EQ(WindowAdOverlay::InfoText(), "Rewarded video - placement: level_end");
    // The ad's clock still stands at 0, so the whole countdown is left.
    EXPECT_EQ(WindowAdOverlay::CountdownText(), "Reward in 5 s");
    EXPECT_EQ(WindowAdOverlay::CloseText(), "Close (no reward)");

    // Taps beside the button reach neither the game nor the ad.
    const auto layout = WindowAdOverlay::LayoutFor(Screen::width(), Screen::height());
    // Two pixels in from the card's corner is on the card but off the button.
    Click({layout.card.x + 2, layout.card.y + 2});
    EXPECT_TRUE(WindowAdOverlay::Active());
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // At 2 s the 5 s countdown is still running, so closing hides the ad without paying.
    ad.now = 2;
    Click(layout.closeButton.center());
    EXPECT_FALSE(WindowAdOverlay::Active());
    EXPECT_TRUE(ad.hidden);
    EXPECT_FALSE(ad.rewarded);
    // The game gets the pointer back.
    WindowInputBridge::Pumped(Tap({20, 20}, true));
    Engine::RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(WindowPartsTest, AdCardPaysAfterTheCountdownAndLocksInterstitials) {
    WindowAdOverlay::Enable();
    {
        AdOnScreen ad(AdsSdk::Format::Rewarded);
        // 6 s is past the 5 s countdown, so the reward is due, but the card must not close by
        // itself.
        ad.now = 6;
        Engine::RunFrames(1);
        EXPECT_TRUE(WindowAdOverlay::Active());  // waits for the player
        EXPECT_EQ(WindowAdOverlay::CloseText(), "Close");
        Click(WindowAdOverlay::LayoutFor(Screen::width(), Screen::height()).closeButton.center());
        EXPECT_FALSE(WindowAdOverlay::Active());
        EXPECT_TRUE(ad.rewarded);
    }
    // The first ad's object has gone out of scope while the clock and listeners were given its
    // address, so the SDK is reset before another ad starts. The overlay is then enabled again
    // before that ad is shown.
    AdsSdk::Reset();
    WindowAdOverlay::Enable();
    AdOnScreen inter(AdsSdk::Format::Interstitial);
    ASSERT_TRUE(WindowAdOverlay::Active());
    EXPECT_EQ(WindowAdOverlay::InfoText(), "Interstitial - placement: level_end");
    EXPECT_EQ(WindowAdOverlay::CloseText(), "Close (locked)");
    const Vector2 close = WindowAdOverlay::LayoutFor(Screen::width(), Screen::height()).closeButton.center();
    // The clock is at 0 and the button is locked, so this click must leave the ad open.
    Click(close);
    EXPECT_TRUE(WindowAdOverlay::Active());
    // By 3.5 s the lock is over, and Escape has to close the card just as the button would.
    inter.now = 3.5;
    WindowInput esc;
    esc.keysDown = {"Escape"};
    WindowInputBridge::Pumped(esc);
    Engine::RunFrames(2);
    EXPECT_FALSE(WindowAdOverlay::Active());
    EXPECT_TRUE(inter.hidden);
}
