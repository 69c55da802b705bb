/*
 * Drives the scrolling widgets with simulated fingers and checks where their content ends up: a
 * row that snaps to its nearest item, and a map that pans and zooms within limits. The widgets are
 * built in code inside a CreationBatch, and each simulated press, move or release is followed by a
 * stepped frame before its effect is read. Glides and fades need more frames to finish. A last
 * test covers the fader, the percentage text and the two-ended progress bar.
 */
#include "UiToolkitFixture.h"
#include "frame/ui/CanvasFader2.h"
#include "frame/ui/LoadbarUI.h"
#include "frame/ui/Map2DControl.h"
#include "frame/ui/ProgressView.h"
#include "frame/ui/ScrollSelector.h"
#include "frame/ui/ScrollSelectorContentLayout.h"
#include "platform/core/Scene.h"

using CarouselMapTest = UiToolkitFixture;

TEST_F(CarouselMapTest, CarouselSnapsToTheNearestItemAndPublishesItsValue) {
    ScrollSelector* sel;
    std::vector<ScrollSelectorItem*> items;
    RectTransform* content;
    {
        // The batch stays open until ContentRoot is set, which happens after the selector is
        // added; the item count is checked as soon as it closes.
        CreationBatch batch;
        auto* viewport = Box("Viewport", {500, 400}, {1000, 300});
        auto* selRect = RectTransform::Create("Selector", viewport->transform());
        selRect->SetAnchors({0, 0}, {1, 1});
        selRect->SetSizeDelta({0, 0});
        selRect->gameObject()->AddComponent<Image>();
        content = RectTransform::Create("Content", selRect->transform());
        content->gameObject()->AddComponent<ScrollSelectorContentLayout>();  // spacing 500
        for (int i = 0; i < 3; ++i) {
            auto* r = RectTransform::Create("Item" + std::to_string(i), content->transform());
            r->SetSizeDelta({100, 100});
            r->gameObject()->AddComponent<Image>();
            auto* item = r->gameObject()->AddComponent<ScrollSelectorItem>();
            auto* button = r->gameObject()->AddComponent<Button>();
            button->onClick.AddListener(item, [item] { item->Select(); });
            items.push_back(item);
        }
        sel = selRect->gameObject()->AddComponent<ScrollSelector>();
        sel->ContentRoot = content;
    }
    ASSERT_EQ(sel->Items.size(), 3u);
    // The third item sits two spacings along the row: 2 * 500.
    EXPECT_FLOAT_EQ(items[2]->Rect()->anchoredPosition().x, 1000);
    std::vector<float> inverse;
    sel->ChangeValueInverseEvent.AddListener([&](float v) { inverse.push_back(v); });
    Engine::RunFrames(3);
    EXPECT_EQ(sel->SelectedItem.Get(), items[0]) << "the nearest item at start";

    // Drag the row left by 300 px: item 1 is nearest; on release the row glides to centre it.
    Input::SimulatePointerDown(0, {500, 400});
    Engine::Step();
    // Six moves of 50 px take the finger from 500 to 200. The items then lie at -300, 200 and 700
    // from the centre, so item 1 is nearest at 200.
    for (int i = 1; i <= 6; ++i) {
        Input::SimulatePointerMove(0, {500.0f - 50 * i, 400});
        Engine::Step();
    }
    EXPECT_EQ(sel->SelectedItem.Get(), items[1]);
    Input::SimulatePointerUp(0);
    Engine::RunFrames(90);
    EXPECT_NEAR(content->anchoredPosition().x, -500, 0.5);
    // Item 1 lies at 500 in a row whose last item is at 1000, hence 0.5.
    EXPECT_FLOAT_EQ(sel->Value, 0.5f);
    ASSERT_FALSE(inverse.empty());
    EXPECT_FLOAT_EQ(inverse.back(), 0.5f);
    EXPECT_EQ(items[1]->IsSelected(), true);
    EXPECT_FALSE(items[0]->IsSelected());

    // A tap on the side item selects it and glides there; a second tap raises its ClickEvent.
    int clicks = 0;
    items[2]->ClickEvent.AddListener([&] { ++clicks; });
    // The item's world position serves as the screen point to tap. It is read again before the
    // second tap, because the glide in between moves the item 500 px to the left.
    Vector3 p = items[2]->transform()->position();
    Input::SimulatePointerDown(1, {p.x, p.y});
    Engine::Step();
    Input::SimulatePointerUp(1);
    Engine::Step();
    EXPECT_EQ(sel->SelectedItem.Get(), items[2]);
    EXPECT_EQ(clicks, 0);
    Engine::RunFrames(90);
    EXPECT_NEAR(content->anchoredPosition().x, -1000, 0.5);
    p = items[2]->transform()->position();
    Input::SimulatePointerDown(1, {p.x, p.y});
    Engine::Step();
    Input::SimulatePointerUp(1);
    Engine::Step();
    EXPECT_EQ(clicks, 1);

    // Ties go to the earlier item; an inactive nearest item is not selected and the row returns.
    items[1]->Active = false;
    sel->SelectItemForce(items[2]);
    // Puts the inactive item 1 exactly at the centre, then ends a drag by a direct call with no
    // pointer involved. The selection stays on item 2, so the row has to glide back from -500 to
    // -1000.
    content->SetAnchoredPosition({-500, 0});
    PointerEventData release;
    sel->OnEndDrag(release);
    EXPECT_EQ(sel->SelectedItem.Get(), items[2]);
    Engine::RunFrames(90);
    EXPECT_NEAR(content->anchoredPosition().x, -1000, 0.5);
}

namespace {
using namespace Vorn::Map2DView;
struct MapRig {
    Map2DScroll* scroll;
    Map2DControl* control;
    RectTransform* content;
    RectTransform* point;
    std::unique_ptr<Texture2D> texture;
};
// Builds a masked view holding a 2000 by 1000 map with one point at (100, 50). The batch closes on
// return, after the scroll and control have been linked; callers then step a frame before they
// read the scale.
MapRig BuildMap(UiToolkitFixture& f, RectTransform* root, Vector2 viewSize) {
    MapRig rig;
    CreationBatch batch;
    auto* view = RectTransform::Create("MapView", root->transform());
    view->SetSizeDelta(viewSize);
    view->gameObject()->AddComponent<RectMask2D>();
    rig.content = RectTransform::Create("Map", view->transform());
    rig.content->SetSizeDelta({2000, 1000});
    rig.content->gameObject()->layer = 5;
    rig.content->gameObject()->AddComponent<RawImage>();
    rig.point = RectTransform::Create("Point", rig.content->transform());
    rig.point->SetSizeDelta({10, 10});
    rig.point->SetAnchoredPosition({100, 50});
    rig.scroll = view->gameObject()->AddComponent<Map2DScroll>();
    rig.scroll->ScrollRect = view;
    rig.scroll->Content = rig.content;
    rig.control = rig.content->gameObject()->AddComponent<Map2DControl>();
    rig.control->Scroll = rig.scroll;
    return rig;
}
}  // namespace

TEST_F(CarouselMapTest, MapZoomsWithinLimitsKeepsPointsAndFillsTheScreen) {
    MapRig rig = BuildMap(*this, root, {1000, 800});
    Engine::Step();
    EXPECT_FLOAT_EQ(rig.scroll->ScaleValue(), 1.7f);
    // The point's place is its unscaled position times the scale: 100 * 1.7 and 50 * 1.7. It does
    // not build up over calls, so scale 2 below gives (200, 100).
    EXPECT_EQ(rig.point->anchoredPosition(), Vector2(170, 85));
    rig.scroll->ApplyScale(2);
    EXPECT_EQ(rig.point->anchoredPosition(), Vector2(200, 100));
    rig.scroll->ApplyScale(5);
    EXPECT_FLOAT_EQ(rig.scroll->ScaleValue(), 2);
    rig.scroll->ApplyScale(0.1f);
    // The lower limit is the larger of the two ratios that cover the view: 1000 / 2000 = 0.5 for
    // the width, 800 / 1000 = 0.8 for the height. At 0.5 the map would leave a gap above and
    // below.
    EXPECT_FLOAT_EQ(rig.scroll->ScaleValue(), 0.8f) << "height fills";
    rig.scroll->ApplyScale(1);
    rig.scroll->MoveTo({900, 900});
    // The map may move by half of what it has beyond the view: (2000 - 1000) / 2 = 500 across and
    // (1000 - 800) / 2 = 100 up or down.
    EXPECT_EQ(rig.content->anchoredPosition(), Vector2(500, 100));
    rig.scroll->MoveTo({-900, -900});
    EXPECT_EQ(rig.content->anchoredPosition(), Vector2(-500, -100));

    // A wide landscape viewport: the map still covers it on both axes.
    MapRig wide = BuildMap(*this, root, {2340, 1080});
    Engine::Step();
    // Here the width decides: 2340 / 2000 = 1.17 against 1080 / 1000 = 1.08. The requested 0.5
    // would give a map of 1000 by 500, far too small for the view.
    wide.scroll->ApplyScale(0.5f);
    EXPECT_GE(wide.content->rect().width, 2340);
    EXPECT_GE(wide.content->rect().height, 1080);
    wide.scroll->MoveTo({1000, 0});
    Vector3 mc[4], vc[4];
    wide.content->GetWorldCorners(mc);
    wide.scroll->ScrollRect->GetWorldCorners(vc);
    // Corner 0 is on the left side and corner 2 on the right. The map's edges must lie on or
    // outside the view's even after the push sideways; 0.01 allows for float rounding.
    EXPECT_LE(mc[0].x, vc[0].x + 0.01f);
    EXPECT_GE(mc[2].x, vc[2].x - 0.01f);

    LogCapture capture;
    rig.scroll->SetMapImage(nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Image is null"));
}

TEST_F(CarouselMapTest, MapPansByDragAndZoomsByPinchWithoutClicking) {
    MapRig rig = BuildMap(*this, root, {1000, 800});
    int clicks = 0;
    rig.control->ClickEvent.AddListener([&] { ++clicks; });
    Engine::Step();
    // At scale 1 the content follows the finger one to one, and the drag of (60, 20) below stays
    // inside the limits of 500 and 100, so it is not cut short.
    rig.scroll->ApplyScale(1);
    // A tap clicks.
    Input::SimulatePointerDown(0, {500, 400});
    Engine::Step();
    Input::SimulatePointerUp(0);
    Engine::Step();
    EXPECT_EQ(clicks, 1);
    // A drag pans and does not click.
    Input::SimulatePointerDown(0, {500, 400});
    Engine::Step();
    Input::SimulatePointerMove(0, {560, 420});
    Engine::Step();
    Input::SimulatePointerUp(0);
    Engine::Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rig.content->anchoredPosition(), Vector2(60, 20));
    // A two-finger pinch zooms, up to the limit, and does not click.
    Input::SimulatePointerDown(1, {400, 400});
    Input::SimulatePointerDown(2, {600, 400});
    Engine::Step();
    Input::SimulatePointerMove(1, {390, 400});
    Input::SimulatePointerMove(2, {610, 400});
    Engine::Step();
    // The scale follows the distance between the fingers: from 200 to 220 px is a factor of 1.1.
    EXPECT_NEAR(rig.scroll->ScaleValue(), 1.1f, 1e-3);
    // The fingers end at 190 and 810, 620 px apart. That would be 620 / 200 = 3.1, so the result
    // shows the upper limit of 2 at work.
    for (int i = 1; i <= 20; ++i) {
        Input::SimulatePointerMove(1, {390.0f - 10 * i, 400});
        Input::SimulatePointerMove(2, {610.0f + 10 * i, 400});
        Engine::Step();
    }
    EXPECT_FLOAT_EQ(rig.scroll->ScaleValue(), 2);
    Input::SimulatePointerUp(1);
    Input::SimulatePointerUp(2);
    Engine::Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(CarouselMapTest, FaderLoadbarAndProgress) {
    auto* box = Box("Overlay", {500, 400}, {100, 100});
    auto* group = box->gameObject()->AddComponent<CanvasGroup>();
    auto* fader = box->gameObject()->AddComponent<CanvasFader2>();
    fader->CanvasGroup = group;
    // With this set the group takes no input until the fade-in has ended: ten frames in it is
    // still off, and after twenty it is on.
    fader->SwitchInteractive = true;
    int fadeEnds = 0, unfadeEnds = 0;
    fader->FadeEnd.AddListener([&] { ++fadeEnds; });
    fader->UnFadeEnd.AddListener([&] { ++unfadeEnds; });
    fader->Fade(true);
    Engine::RunFrames(20);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(box->gameObject()->activeSelf());
    EXPECT_EQ(fadeEnds, 1);
    fader->UnFade(true);  // inactive: nothing
    EXPECT_EQ(unfadeEnds, 0);
    box->gameObject()->SetActive(true);
    fader->UnFade(true);
    Engine::RunFrames(10);
    EXPECT_LT(group->alpha, 1);
    EXPECT_FALSE(group->interactable);
    Engine::RunFrames(10);
    EXPECT_EQ(unfadeEnds, 1);
    EXPECT_TRUE(group->interactable);

    auto* bar = box->gameObject()->AddComponent<LoadbarUI>();
    bar->PercentsView = Box("Pct", {0, 0}, {10, 10})->gameObject()->AddComponent<Text>();
    // A value of 0.001 is a tenth of a percent and still shows as 1%. 0.15 and 0.54 have no exact
    // float form, and the text must not be nudged to 16% or 55% by that.
    for (auto [v, s] : std::vector<std::pair<float, const char*>>{{0.001f, "1%"}, {1, "100%"}, {0.15f, "15%"}, {0.54f, "54%"}}) {
        bar->SetValue(v);
        EXPECT_EQ(bar->PercentsView->text, s) << v;
    }

    auto* track = Box("Track", {500, 100}, {100, 10});
    auto* fill = RectTransform::Create("Bar", track->transform());
    // Pins the bar to the track's left edge and stretches it over the full height, so its width
    // comes from the progress values alone.
    fill->SetAnchors({0, 0}, {0, 1});
    auto* pv = track->gameObject()->AddComponent<ProgressView>();
    pv->Content = track;
    pv->Bar = fill;
    pv->SetLeftValue(0.25f);
    pv->SetValue(0.75f);
    Engine::Step();
    EXPECT_FLOAT_EQ(fill->anchoredPosition().x, 25);
    // The bar runs from the left value to the value: (0.75 - 0.25) * 100 = 50 wide, starting at
    // 25.
    EXPECT_FLOAT_EQ(fill->rect().width, 50);
}
