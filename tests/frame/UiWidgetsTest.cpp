/*
 * Covers layout and animation widgets: safe-area anchors, picture fitting, film bars, a colour
 * pulse, a success tick, a group fade and a zoomable 2D map. Widgets that act on enable are built
 * on inactive objects and switched on once their fields are set. The timed ones are driven by
 * frame counts at 60 frames a second, with a few spare frames so that a phase has surely ended
 * before its final value is checked.
 */
#include "frame/ui/FadeCanvasGroupOnEnable.h"
#include "frame/ui/FilmCroppingView.h"
#include "frame/ui/ImageAdaptor.h"
#include "frame/ui/ImageAdaptorSprite.h"
#include "frame/ui/Map2DView.h"
#include "frame/ui/PulseImageColor.h"
#include "frame/ui/SafeAreaFitter.h"
#include "frame/ui/SuccessfulActionView.h"
#include "tests/frame/UiToolkitFixture.h"

namespace {

using namespace Vorn::Map2DView;

class UiWidgetsTest : public UiToolkitFixture {};

TEST_F(UiWidgetsTest, SafeAreaAnchorsWithAndWithoutTheIgnoredEdges) {
    Screen::SetSize(1080, 1920);
    // The area starts 100 above the bottom and is 1700 high, so its top is at 1800. Divided by the
    // height of 1920, the anchors are about 0.052 and 0.938. An ignored edge goes to the screen's
    // own border, 0 or 1.
    Screen::SetSafeArea({0, 100, 1080, 1700});
    struct Case {
        bool ignoreDown, ignoreUp;
        Vector2 min, max;
    } cases[] = {
        {false, false, {0, 100.0f / 1920}, {1, 1800.0f / 1920}},
        {true, false, {0, 0}, {1, 1800.0f / 1920}},
        {false, true, {0, 100.0f / 1920}, {1, 1}},
    };
    for (const Case& c : cases) {
        auto* panel = RectTransform::Create("Panel", root->transform());
        panel->gameObject()->SetActive(false);
        auto* fitter = panel->gameObject()->AddComponent<SafeAreaFitter>();
        fitter->TargetRect = panel;
        fitter->IgnoreDown = c.ignoreDown;
        fitter->IgnoreUp = c.ignoreUp;
        panel->gameObject()->SetActive(true);
        EXPECT_NEAR(panel->anchorMin().y, c.min.y, 1e-4f);
        EXPECT_NEAR(panel->anchorMax().y, c.max.y, 1e-4f);
        EXPECT_FLOAT_EQ(panel->anchorMin().x, c.min.x);
        EXPECT_FLOAT_EQ(panel->anchorMax().x, c.max.x);
    }
    EXPECT_NEAR(100.0f / 1920, 0.052f, 1e-3f);
    EXPECT_NEAR(1800.0f / 1920, 0.938f, 1e-3f);
}

TEST_F(UiWidgetsTest, ImageFittersIgnoreOrientationAndANullPictureHidesTheView) {
    auto* raw = Box("Raw", {500, 400}, {100, 100})->gameObject()->AddComponent<RawImage>();
    auto* rawFit = raw->gameObject()->AddComponent<AspectRatioFitter>();
    auto* rawAdaptor = raw->gameObject()->AddComponent<ImageAdaptor>();
    rawAdaptor->View = raw;
    auto* img = Box("Img", {500, 400}, {100, 100})->gameObject()->AddComponent<Image>();
    auto* imgFit = img->gameObject()->AddComponent<AspectRatioFitter>();
    auto* imgAdaptor = img->gameObject()->AddComponent<ImageAdaptorSprite>();
    imgAdaptor->View = img;
    Texture2D wide(512, 256), tall(256, 512);
    Sprite wideSprite, tallSprite;
    wideSprite.width = 512, wideSprite.height = 256;
    tallSprite.width = 256, tallSprite.height = 512;
    // Wide and tall pictures must give the same ratio. The raw image adaptor divides the short
    // side by the long one, 256 / 512 = 0.5, while the sprite adaptor does the reverse, 512 / 256
    // = 2.
    for (Texture2D* t : {&wide, &tall}) {
        rawAdaptor->SetImage(t);
        EXPECT_FLOAT_EQ(rawFit->aspectRatio, 0.5f);
        EXPECT_TRUE(raw->enabled());
    }
    for (Sprite* s : {&wideSprite, &tallSprite}) {
        imgAdaptor->SetSprite(s);
        EXPECT_FLOAT_EQ(imgFit->aspectRatio, 2);
    }
    // A ratio that no picture here produces, so the check after the null image proves that the
    // fitter was left alone.
    rawFit->aspectRatio = 0.7f;
    rawAdaptor->SetImage(nullptr);
    EXPECT_FALSE(raw->enabled());
    EXPECT_FLOAT_EQ(rawFit->aspectRatio, 0.7f);
    imgAdaptor->SetSprite(nullptr);
    EXPECT_FALSE(img->enabled());
    EXPECT_FLOAT_EQ(imgFit->aspectRatio, 2);
}

TEST_F(UiWidgetsTest, FilmBarsJumpWhenShownWhileDisabledAndMoveOtherwise) {
    auto* o = Box("Film", {500, 400}, {1000, 800})->gameObject();
    auto* up = RectTransform::Create("Up", o->transform());
    auto* down = RectTransform::Create("Down", o->transform());
    auto* film = o->AddComponent<FilmCroppingView>();
    film->UpSide = up;
    film->DownSide = down;
    film->SetEnabled(false);
    // A disabled component gets no frame updates to move the bars, so Show has to set the final
    // height directly.
    film->Show();
    film->SetEnabled(true);
    EXPECT_FLOAT_EQ(up->rect().height, 250);
    EXPECT_FLOAT_EQ(down->rect().height, 250);
    film->Hide();
    Engine::RunFrames(30);  // half of ShowTime
    EXPECT_NEAR(film->showValue(), 0.5f, 0.02f);
    EXPECT_NEAR(up->rect().height, 125, 5);
    // With the 30 frames before, 70 have passed, more than the 60 of a full move. The height must
    // stop at exactly 0 and not run below it.
    Engine::RunFrames(40);
    EXPECT_FLOAT_EQ(up->rect().height, 0);
}

TEST_F(UiWidgetsTest, PulseColourReachesColor2AtHalfThePulseAndReturns) {
    auto* img = Box("Pulse", {500, 400}, {10, 10})->gameObject()->AddComponent<Image>();
    img->color = Color(0, 0, 0, 1);
    auto* pulse = img->gameObject()->AddComponent<PulseImageColor>();
    pulse->Target = img;
    pulse->Color2 = Color(1, 1, 1, 1);
    pulse->Awake();  // the image's colour was set after creation
    // One pulse lasts 60 frames and goes both ways: 30 frames reach Color2 and the next 30 lead
    // back to the starting black, without a jump.
    Engine::RunFrames(30);
    EXPECT_NEAR(img->color.r, 1, 1e-3f);
    Engine::RunFrames(30);
    EXPECT_NEAR(img->color.r, 0, 1e-3f);
}

TEST_F(UiWidgetsTest, SuccessTickRunsItsTimelineAndHideStopsItWithoutTheEnd) {
    auto* o = Box("Tick", {500, 400}, {128, 128})->gameObject();
    o->SetActive(false);
    o->AddComponent<CanvasGroup>();
    auto* frame = RectTransform::Create("Frame", o->transform());
    auto* mark = RectTransform::Create("Mark", o->transform())->gameObject()->AddComponent<Image>();
    auto* view = o->AddComponent<SuccessfulActionView>();
    view->Frame = frame;
    view->MarkView = mark;
    int ends = 0, sounds = 0;
    view->EndEvent.AddListener([&] { ++ends; });
    view->PlayNotification = [&] { ++sounds; };
    // The object is still inactive here, so Show must also switch it on for the timeline to run.
    view->Show();
    Engine::RunFrames(16);  // 0.25 s
    EXPECT_FLOAT_EQ(frame->rect().width, 128);
    EXPECT_FLOAT_EQ(o->GetComponent<CanvasGroup>()->alpha, 1);
    Engine::RunFrames(32);  // the tick fills over 0.5 s
    EXPECT_EQ(sounds, 1);
    EXPECT_FLOAT_EQ(mark->fillAmount, 1);
    EXPECT_EQ(ends, 0);
    // The phases add up to 0.25 + 0.5 + 2 = 2.75 s, or 165 frames. The earlier checks used 48, so
    // these bring the total to 173, just past the end, and the end event has fired once.
    Engine::RunFrames(125);  // 2 s of stay
    EXPECT_EQ(ends, 1);

    view->Show();
    Engine::RunFrames(20);
    // Stopped in the middle of the tick: the object goes off and the fill returns to 0, so the
    // next show does not begin with a half-drawn mark.
    view->Hide();
    EXPECT_FALSE(o->activeSelf());
    EXPECT_FLOAT_EQ(mark->fillAmount, 0);
    o->SetActive(true);  // shows again from the start
    view->Hide();
    // Longer than the whole 165-frame timeline, so an end event left over from either stopped run
    // would have raised the count.
    Engine::RunFrames(200);
    EXPECT_EQ(ends, 1);
}

TEST_F(UiWidgetsTest, GroupFadesOnEveryEnable) {
    auto* o = Box("Fade", {500, 400}, {10, 10})->gameObject();
    o->SetActive(false);
    auto* group = o->AddComponent<CanvasGroup>();
    auto* fade = o->AddComponent<FadeCanvasGroupOnEnable>();
    fade->Group = group;
    fade->FadeTime = 0.5f;
    o->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    Engine::RunFrames(40);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // Turns the fade around, so the next enable starts at 1 and ends at 0. The object is switched
    // off and on because a fade begins only on enable.
    fade->Unfade = true;
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Engine::RunFrames(40);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(UiWidgetsTest, MapPointsAddedThroughTheViewFollowTheZoomAndLeaveCleanly) {
    auto* viewport = Box("Viewport", {500, 400}, {1000, 800});
    auto* content = RectTransform::Create("Content", viewport->transform());
    content->SetSizeDelta({2000, 1000});
    content->gameObject()->AddComponent<RawImage>();
    auto* scroll = viewport->gameObject()->AddComponent<Map2DScroll>();
    scroll->ScrollRect = viewport;
    scroll->Content = content;
    auto* map = viewport->gameObject()->AddComponent<Map2DView>();
    map->Scroll = scroll;
    Engine::RunFrames(2);
    // The positions below rest on this scale, so the test stops if it differs: (100, 50) * 1.7
    // gives (170, 85).
    ASSERT_FLOAT_EQ(scroll->ScaleValue(), 1.7f);
    auto* point = SceneObject::Create("Point")->AddComponent<Map2DChild>();
    map->AddPoint(point, {100, 50});
    EXPECT_EQ(point->transform()->parent(), content->transform());
    EXPECT_EQ(point->Owner(), map);
    EXPECT_NEAR(point->GetPosition().x, 170, 1e-3f);
    EXPECT_NEAR(point->GetPosition().y, 85, 1e-3f);
    EXPECT_FLOAT_EQ(point->transform()->localScale().z, 0);

    auto* other = SceneObject::Create("Other")->AddComponent<Map2DView>();
    point->SetOwner(other);  // leaves the first map's list
    EXPECT_TRUE(map->points().empty());
    // Adding the point takes it back from the other map; removing it then clears both its owner
    // and its parent, but the object itself lives on.
    map->AddPoint(point, {10, 10});
    map->RemovePoint(point);
    EXPECT_EQ(point->Owner(), nullptr);
    EXPECT_EQ(point->transform()->parent(), nullptr);
    EXPECT_TRUE(map->points().empty());
}

}  // namespace
