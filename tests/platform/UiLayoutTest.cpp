/*
 * Checks where rects, texts, layout groups, scroll views and gestures end up, against numbers
 * worked out by hand from a screen of 1000 by 800 pixels with y pointing up. Rects and text sizes
 * answer at once after a change. Layout groups and fitters are run by an explicit
 * ForceRebuildLayoutImmediate, while the canvas scaler, scrolling and gestures need Engine::Step.
 * Expected text sizes are built from the font's own advances and line height, so they hold for
 * whichever font is loaded.
 */
#include <cmath>
#include <functional>

#include "support/UiFixture.h"
#include "platform/ui/Gestures.h"

using RectTest = UiFixture;

// Corner is anchored to the top right of the screen, (1000, 800). The offset (-10, -20) puts its
// pivot at (990, 780), and as the pivot is its own top right, the 100 by 50 box reaches down to
// (890, 730). GetWorldCorners gives the bottom left at index 0 and the top right at index 2.
TEST_F(RectTest, ScreenCanvasPlacesPivotsInScreenPixels) {
    EXPECT_EQ(root->position(), Vector3(500, 400, 0));
    auto* r = RectTransform::Create("Corner", root->transform());
    r->SetAnchors({1, 1}, {1, 1});
    r->SetPivot({1, 1});
    r->SetSizeDelta({100, 50});
    r->SetAnchoredPosition({-10, -20});
    EXPECT_EQ(r->position(), Vector3(990, 780, 0));
    Vector3 c[4];
    r->GetWorldCorners(c);
    EXPECT_EQ(c[0], Vector3(890, 730, 0));
    EXPECT_EQ(c[2], Vector3(990, 780, 0));

    // A stretched child follows its parent's size and keeps its offsets.
    auto* panel = RectTransform::Create("Panel", root->transform());
    panel->SetSizeDelta({400, 200});
    auto* fill = RectTransform::Create("Fill", panel->transform());
    fill->SetAnchors({0, 0}, {1, 1});
    // With the anchors spread over the whole parent, the size delta is added to the parent's size:
    // 400 - 20 = 380 and 200 - 20 = 180.
    fill->SetSizeDelta({-20, -20});
    EXPECT_EQ(fill->rect().size(), Vector2(380, 180));
    panel->SetSizeDelta({600, 300});
    EXPECT_EQ(fill->rect().size(), Vector2(580, 280));
    EXPECT_EQ(fill->anchoredPosition(), Vector2(0, 0));

    // The canvas scaler halves the units on a screen twice the reference.
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {500, 400};
    Engine::Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    EXPECT_EQ(root->rect().size(), Vector2(500, 400));
    // 1000 / 500 and 800 / 400 both give a scale of 2, so the offset (-10, -20), now in canvas
    // units, is worth (-20, -40) pixels from the corner.
    EXPECT_EQ(r->position(), Vector3(980, 760, 0));
}

// After a quarter turn the 200 by 100 box covers x 450 to 550 and y 300 to 500. So (500, 480) is
// inside and (580, 400) outside, the reverse of the box before turning.
TEST_F(RectTest, RotatedAndFlattenedRectsHitTestWithoutInverting) {
    auto* img = ImageBox("Turned", {500, 400}, {200, 100});
    img->transform()->SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(EventSystem::current().IsPointOverUi({500, 480}));
    EXPECT_FALSE(EventSystem::current().IsPointOverUi({580, 400}));
    img->transform()->SetLocalEulerAngles({0, 90, 0});  // edge-on: nothing to hit
    EXPECT_FALSE(EventSystem::current().IsPointOverUi({500, 400}));
    img->transform()->SetLocalEulerAngles({0, 0, 0});
    // A zero z scale leaves a matrix that has no inverse, though the box looks unchanged on
    // screen. The hit test must therefore not depend on taking a point back into local space.
    img->transform()->SetLocalScale({1, 1, 0});
    EXPECT_TRUE(EventSystem::current().IsPointOverUi({500, 400}));
}

TEST_F(RectTest, MenuLiteralsMeasureAndKeepTheirSpaces) {
    ASSERT_TRUE(Font::Default().loaded());
    auto* t = Box("Label", {500, 400}, {400, 50})->gameObject()->AddComponent<Text>();
    t->fontSize = 30;
    // Leaves the measured string in the text, which is why the text is set again before its glyphs
    // are counted.
    auto width = [&](const char* s) {
        t->text = s;
        return t->preferredWidth();
    };
    for (const char* s : {"战力 ", "等级  ", "还差 ", "不足", "锁定", "基地", "开始", "预览", "弹药"}) {
        EXPECT_GT(width(s), 20.0f) << s;
        EXPECT_TRUE(Font::Default().HasGlyph(Utf8Decode(s)[0])) << s;
    }
    const float space = Font::Default().Advance(U' ', 30);
    EXPECT_GT(space, 0);
    // Trailing spaces count towards the width, each with its full advance, so a label with a
    // number set after it keeps its gap.
    EXPECT_NEAR(width("等级  "), width("等级") + 2 * space, 0.01f);
    EXPECT_NEAR(width("战力 "), width("战力") + space, 0.01f);
    t->text = "等级  ";
    EXPECT_EQ(t->Glyphs().size(), 4u) << "the spaces are kept as glyphs";
}

// Line bounds are indexes into the decoded characters, not bytes, with end one past the last; that
// is why the text is decoded before substr.
TEST_F(RectTest, TextWrapsBetweenCjkCharactersAndAtSpaces) {
    auto* t = Box("Label", {500, 400}, {0, 50})->gameObject()->AddComponent<Text>();
    t->fontSize = 20;
    const float cjk = Font::Default().Advance(U'开', 20);
    t->text = "开始开始开始";
    // Room for two and a half characters puts two on a line, so six characters take three lines,
    // broken without any space.
    auto lines = t->Lines(cjk * 2.5f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].end - lines[0].begin, 2u);
    t->text = "start game now";
    float w = Font::Default().Advance(U's', 20) * 7;
    lines = t->Lines(w);
    ASSERT_GE(lines.size(), 2u);
    // The space at the break stays with the line it ends.
    EXPECT_EQ(Utf8Encode(Utf8Decode(t->text).substr(lines[0].begin, lines[0].end - lines[0].begin)), "start ");
    t->text = "a\nb";
    // A width of 0 means no wrapping: only the newline splits the text.
    EXPECT_EQ(t->Lines(0).size(), 2u);
    // The box was made with zero width. It is widened so that the preferred height, which is
    // measured at the rect's width, comes from the newline alone.
    t->rectTransform()->SetSizeDelta({1000, 50});
    EXPECT_NEAR(t->preferredHeight(), 2 * Font::Default().LineHeight(20), 0.01f);
    // The stray byte decodes to one character of its own, followed by o and k, which makes three.
    t->text = std::string("\xff") + "ok";  // a bad byte does not stop the rest
    EXPECT_EQ(Utf8Decode(t->text).size(), 3u);
}

// Preferred sizes are remembered between measures: each input they come from must bring a fresh answer,
// the same as measuring the lines anew.
TEST_F(RectTest, RememberedTextSizesFollowEveryInputTheyAreMeasuredFrom) {
    auto* t = Box("Label", {500, 400}, {200, 50})->gameObject()->AddComponent<Text>();
    t->fontSize = 20;
    t->text = "开始 start game now 开始";
    // Works out the expected sizes from Lines on each call: the width from the widest unwrapped
    // line, the height from the number of lines at the rect's present width.
    auto expectFresh = [&](const char* step) {
        float widest = 0;
        for (const TextLine& l : t->Lines(0)) widest = std::max(widest, l.width);
        const size_t wrapped = t->Lines(t->rectTransform()->rect().width).size();
        EXPECT_FLOAT_EQ(t->preferredWidth(), widest) << step;
        EXPECT_FLOAT_EQ(t->preferredHeight(), float(wrapped) * Font::Default().LineHeight(t->fontSize) * t->lineSpacing)
            << step;
    };
    expectFresh("first measure");
    const float first = t->preferredHeight();
    // The changes pile up, each starting from what the last one left, so a remembered size that
    // misses one input shows up at that step. In the second, abc stands in for the first 开 and its
    // three UTF-8 bytes: the length in bytes is the same, and only the content tells the texts
    // apart.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"text", [&] { t->text = "开始开始开始开始开始开始开始开始开始开始"; }},
        {"same length, other text", [&] { t->text = "abc始开始开始开始开始开始开始开始开始开始"; }},
        {"font size", [&] { t->fontSize = 28; }},
        {"line spacing", [&] { t->lineSpacing = 1.5f; }},
        {"rect width", [&] { t->rectTransform()->SetSizeDelta({90, 50}); }},
        {"overflow", [&] { t->horizontalOverflow = HorizontalWrapMode::Overflow; }},
        {"wrap again", [&] { t->horizontalOverflow = HorizontalWrapMode::Wrap; }},
        {"empty", [&] { t->text.clear(); }},
    };
    for (auto& [step, change] : changes) {
        change();
        expectFresh(step);
    }
    // All inputs go back to their first values, wrapping having been restored within the list, so
    // the first height must return as well.
    t->text = "开始 start game now 开始";
    t->fontSize = 20;
    t->lineSpacing = 1;
    t->rectTransform()->SetSizeDelta({200, 50});
    EXPECT_FLOAT_EQ(t->preferredHeight(), first);
    // Another font loaded (here none: the fallback metrics), then the default back.
    const std::string path = Font::DefaultPath();
    // The default font is shared by all texts, so its path is saved first and put back afterwards.
    // The text itself is not touched: the font change alone has to make the remembered sizes
    // stale.
    EXPECT_FALSE(Font::SetDefaultPath("/nonexistent/font.ttf"));
    expectFresh("fallback font");
    EXPECT_TRUE(Font::SetDefaultPath(path));
    expectFresh("font back");
    EXPECT_FLOAT_EQ(t->preferredHeight(), first);
}

// Content hangs from the top edge of the view and grows downwards as the fitter sets its height.
// Its y is 0 when scrolled to the top and rises as the list is pushed up.
TEST_F(RectTest, VerticalListWithFitterAndScrolledViewport) {
    auto* view = Box("View", {500, 400}, {300, 400});
    auto* content = RectTransform::Create("Content", view->transform());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->padding = {5, 5, 5, 5};
    group->childForceExpandHeight = false;
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 10; ++i) {
        auto* cell = RectTransform::Create("Cell" + std::to_string(i), content->transform());
        cell->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(100);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    // Ten cells of 100, nine gaps of 10 and 5 of padding at each end make 1100.
    EXPECT_FLOAT_EQ(content->rect().height, 10 * 100 + 9 * 10 + 10);
    auto* cell3 = content->transform()->GetChild(3)->gameObject()->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(cell3->rect().width, 290);
    // The view's top is at 400 + 200 = 600. Below it come 5 of padding, three rows of 110 with
    // their gaps and half a cell, so the centre is at 215.
    EXPECT_FLOAT_EQ(cell3->position().y, 600 - 5 - 3 * 110 - 50);

    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    Engine::Step();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);
    // Normalized 1 is the top and 0 the bottom, where the content has moved up by the part that
    // does not fit: 1100 - 400 = 700.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 1100 - 400, 0.01);
    // Dragging past the end stretches, then springs back inside.
    cell3->gameObject()->AddComponent<Image>();
    scroll->SetVerticalNormalizedPosition(1);
    Engine::Step();
    Input::SimulatePointerDown(0, {500, 230});
    Engine::Step();
    // The finger pulls 100 pixels down with the list already at its top, so the content follows
    // only part of the way, between 0 and -100.
    Input::SimulatePointerMove(0, {500, 130});
    Engine::Step();
    EXPECT_LT(content->anchoredPosition().y, 0) << "rubber band";
    EXPECT_GT(content->anchoredPosition().y, -100);
    Input::SimulatePointerUp(0, {500, 130});
    Engine::RunFrames(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5);
    // A flick keeps going with inertia.
    Input::SimulatePointerDown(0, {500, 230});
    Engine::Step();
    // One move of 30 pixels per step gives the list a steady upward speed to carry on with after
    // the release.
    for (int i = 1; i <= 5; ++i) {
        Input::SimulatePointerMove(0, {500, 230.0f + 30 * i});
        Engine::Step();
    }
    float atRelease = content->anchoredPosition().y;
    Input::SimulatePointerUp(0);
    Engine::RunFrames(10);
    EXPECT_GT(content->anchoredPosition().y, atRelease + 10);
}

// Three columns need 3 * 100 + 2 * 10 = 320, which fits in 330, so the seventh cell opens the
// third row. The grid's left edge is 500 - 165 = 335 and its top 600, which puts that cell's
// centre at (385, 455).
TEST_F(RectTest, GridAndAspectFitter) {
    auto* grid = Box("Grid", {500, 400}, {330, 400});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    for (int i = 0; i < 7; ++i) RectTransform::Create("C", grid->transform());
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    auto* last = grid->transform()->GetChild(6)->gameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(last->rect().size(), Vector2(100, 50));
    EXPECT_FLOAT_EQ(last->position().x, 335 + 50);
    EXPECT_FLOAT_EQ(last->position().y, 600 - 2 * 60 - 25);

    auto* icon = Box("Icon", {500, 400}, {200, 10});
    auto* fit = icon->gameObject()->AddComponent<AspectRatioFitter>();
    fit->aspectMode = AspectRatioFitter::AspectMode::WidthControlsHeight;
    fit->aspectRatio = 2;
    LayoutRebuilder::ForceRebuildLayoutImmediate(icon);
    // The height follows from the width, 200 / 2 = 100, whatever it was set to before.
    EXPECT_FLOAT_EQ(icon->rect().height, 100);
}

TEST_F(RectTest, GesturesPinchTwistAndOverUiFilter) {
    ImageBox("Button", {100, 100}, {100, 100});
    Input::SimulatePointerDown(0, {400, 400});
    Input::SimulatePointerDown(1, {600, 400});
    Input::SimulatePointerDown(2, {100, 100});  // on the UI
    Engine::Step();
    // Passing true leaves out the finger that went down on the button; false returns all three.
    EXPECT_EQ(Gestures::GetFingers(true).size(), 2u);
    EXPECT_EQ(Gestures::GetFingers(false).size(), 3u);
    Input::SimulatePointerMove(0, {350, 400});
    Input::SimulatePointerMove(1, {650, 400});
    Engine::Step();
    auto f = Gestures::GetFingers(true);
    // Pinch and twist compare this frame with the one before: the fingers go from 200 to 300
    // pixels apart, a scale of 1.5, along the same line, so no twist.
    EXPECT_NEAR(Gestures::GetPinchScale(f), 1.5f, 1e-4);
    EXPECT_NEAR(Gestures::GetTwistDegrees(f), 0, 1e-3);
    Input::SimulatePointerMove(0, {500, 250});
    Input::SimulatePointerMove(1, {500, 550});
    Engine::Step();
    // The line between the fingers turns from level to upright. Only the size of the angle is
    // checked, not its sign.
    EXPECT_NEAR(std::fabs(Gestures::GetTwistDegrees(Gestures::GetFingers(true))), 90, 1e-2);
    int taps = 0;
    // A static event: the listener must not outlive this test's locals.
    auto tapToken = Gestures::onFingerTap().AddListener([&](Finger*) { ++taps; });
    Input::SimulatePointerUp(0);
    Input::SimulatePointerUp(1);
    Input::SimulatePointerUp(2);
    Engine::Step();
    EXPECT_EQ(taps, 1) << "only the finger that did not move and was short";
    Engine::Step();
    EXPECT_TRUE(Gestures::fingers().empty());
    EXPECT_GT(Screen::dpi(), 0);
    Gestures::onFingerTap().RemoveListener(tapToken);
}
