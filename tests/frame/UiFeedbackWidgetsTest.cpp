/*
 * Covers small UI helpers that react to input, time or another object's place: click sounds,
 * pulses, greetings, a 3D preview, followers, connector lines and text sizing. The fixture sets up
 * a global audio object with its own source and default clip, and the sound tests read what was
 * played from the audio device's records. The other tests build their objects, step the engine by
 * a known number of frames and compare the result with a value worked out by hand.
 */
#include "frame/GlobalAudio.h"
#include "frame/ui/ButtonClickSound.h"
#include "frame/ui/GlobalClickUISound.h"
#include "frame/ui/Greeting.h"
#include "frame/ui/Image3DViewport.h"
#include "frame/ui/Image3DViewportContent.h"
#include "frame/ui/LineConnectorView.h"
#include "frame/ui/PulseImage.h"
#include "frame/ui/PulseScale.h"
#include "frame/ui/RectTransformFollow.h"
#include "frame/ui/RectTransformRepeater.h"
#include "frame/ui/TextPreferredResizer.h"
#include "platform/audio/Audio.h"
#include "platform/render/Rendering.h"
#include "tests/frame/UiToolkitFixture.h"

namespace {

class UiFeedbackWidgetsTest : public UiToolkitFixture {
protected:
    void SetUp() override {
        UiToolkitFixture::SetUp();
        AudioDevice::ClearRecords();
        auto* o = SceneObject::Create("GlobalAudio");
        uiSource = SceneObject::Create("UISource")->AddComponent<AudioSource>();
        // The source must not start by itself, or the records could hold a sound that no click
        // caused.
        uiSource->playOnAwake = false;
        audio = o->AddComponent<GlobalAudio>();
        audio->UI = uiSource;
        audio->DefaultClickSound = AudioClips::Beep("DefaultClick", 800, 0.05f);
    }
    // Returns the clip names in the order of the device's records, so a test can check both which
    // sounds played and how many.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (auto& r : AudioDevice::Records()) out.emplace_back(r.clip);
        return out;
    }
    GlobalAudio* audio = nullptr;
    AudioSource* uiSource = nullptr;
};

TEST_F(UiFeedbackWidgetsTest, ButtonClicksPlayTheCustomOrDefaultClickUnlessDisabled) {
    AudioClip* custom = AudioClips::Beep("CustomClick", 600, 0.05f);
    struct Case {
        bool disabled;
        AudioClip* custom;
        std::vector<std::string> played;
    } cases[] = {
        {true, nullptr, {}},
        {false, nullptr, {"DefaultClick"}},
        {false, custom, {"CustomClick"}},
    };
    for (const Case& c : cases) {
        // Each case starts with empty records, so a sound from the previous case cannot count for
        // this one.
        AudioDevice::ClearRecords();
        auto* b = Box("Button", {500, 400}, {100, 50})->gameObject();
        b->AddComponent<Image>();
        auto* button = b->AddComponent<Button>();
        auto* sound = b->AddComponent<ButtonClickSound>();
        sound->Disabled = c.disabled;
        if (c.custom) sound->CustomClick = c.custom;
        Engine::Step();  // start adds the listener
        button->Press();
        EXPECT_EQ(Played(), c.played);
        // Removed at once rather than at the end of a frame, so the next case's button does not
        // share its spot with this one.
        DestroyImmediate(b);
    }
}

TEST_F(UiFeedbackWidgetsTest, TheGlobalClickPlaysWhenAPressLandsOnAButtonOnly) {
    auto* b = Box("Button", {200, 200}, {100, 50})->gameObject();
    b->AddComponent<Image>();
    b->AddComponent<Button>();
    // The panel has an image but no Button, so a press on it hits a graphic and must still stay
    // silent.
    Box("Panel", {700, 600}, {100, 100})->gameObject()->AddComponent<Image>();
    auto* g = SceneObject::Create("Clicks")->AddComponent<GlobalClickUISound>();
    g->ClickClip = AudioClips::Beep("UiClick", 700, 0.05f);
    Engine::Step();
    Input::SimulatePointerDown(0, {200, 200});
    Engine::Step();
    Engine::RunFrames(3);  // held: no more clicks
    // The pointer has to come up first, so that the next press is a new one and not part of the
    // held one.
    Input::SimulatePointerUp(0);
    Engine::Step();
    Input::SimulatePointerDown(0, {700, 600});
    Engine::Step();
    EXPECT_EQ(Played(), (std::vector<std::string>{"UiClick"}));
}

TEST_F(UiFeedbackWidgetsTest, PulseScaleRunsFromItsOwnScaleAndRestartsEachCycle) {
    auto* o = SceneObject::Create("Pulse");
    o->transform()->SetLocalScale({2, 2, 2});
    auto* p = o->AddComponent<PulseScale>();
    p->Target = o->transform();
    p->ScaleMultiplier = 1.5f;
    p->PulseSpeed = 2;  // a cycle each half second
    // The scale runs from 2 to 2 * 1.5 = 3. At 60 frames a second a half-second cycle is 30
    // frames, so 15 frames reach the middle, 2.5. Sixteen more make 31, one frame into the next
    // cycle, where the scale is back near 2.
    Engine::RunFrames(15);
    EXPECT_NEAR(o->transform()->localScale().x, 2.5f, 0.01f);
    Engine::RunFrames(16);
    EXPECT_LT(o->transform()->localScale().x, 2.1f);
}

TEST_F(UiFeedbackWidgetsTest, PulseImageStartsAtColor1AndRestartsAfterACycle) {
    auto* img = Box("Glow", {500, 400}, {10, 10})->gameObject()->AddComponent<Image>();
    img->gameObject()->SetActive(false);
    auto* p = img->gameObject()->AddComponent<PulseImage>();
    p->Selection = img;
    p->Color1 = Color(0, 0, 0, 1);
    p->Color2 = Color(1, 1, 1, 1);
    // Enabling applies Color1 at once, before a frame has run, which is why the fields are set
    // while the object is inactive.
    img->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(img->color.r, 0);
    Engine::RunFrames(30);
    EXPECT_NEAR(img->color.r, 0.5f, 0.01f);
    Engine::RunFrames(32);  // past 1: back near the start
    EXPECT_LT(img->color.r, 0.1f);
}

TEST_F(UiFeedbackWidgetsTest, GreetingsPickTheRangeHoldingTheHourAcrossMidnight) {
    auto* g = SceneObject::Create("Greeting")->AddComponent<Greeting>();
    // The start hour belongs to a range and the end hour does not, so 12 is Day and not Morning.
    // Night starts later than it ends, so it wraps: it holds 23 and also 0 to 5.
    g->Greetings = {{"Morning", 6, 12}, {"Day", 12, 18}, {"Evening", 18, 23}, {"Night", 23, 6}};
    struct Case {
        int hour;
        const char* expected;
    } cases[] = {{0, "Night"}, {5, "Night"}, {6, "Morning"}, {11, "Morning"}, {12, "Day"}, {22, "Evening"}, {23, "Night"}};
    for (const Case& c : cases) {
        const GreetingData* d = g->Pick(c.hour);
        ASSERT_NE(d, nullptr) << c.hour;
        EXPECT_EQ(d->GreetingText, c.expected) << c.hour;
    }
    g->Greetings = {{"Morning", 6, 12}};
    // No range holds 13, so the result is null and a caller has to be ready for that.
    EXPECT_EQ(g->Pick(13), nullptr);
}

TEST_F(UiFeedbackWidgetsTest, AViewportPreviewRendersAtItsAspectAndLetsGoOfTheTextureWhenDestroyed) {
    auto* viewObject = Box("Viewport", {500, 400}, {400, 300})->gameObject();
    auto* raw = viewObject->AddComponent<RawImage>();
    auto* cam = SceneObject::Create("PreviewCamera")->AddComponent<Camera>();
    auto* contentObject = SceneObject::Create("PreviewContent");
    contentObject->transform()->SetParent(viewObject->transform());
    auto* content = contentObject->AddComponent<Image3DViewportContent>();
    viewObject->SetActive(false);
    auto* viewport = viewObject->AddComponent<Image3DViewport>();
    viewport->Viewport = raw;
    viewport->RenderSource = cam;
    viewport->ContentRoot = content;
    content->Owner = viewport;
    // Activated only after the image, camera and content are linked, since the texture is made and
    // handed out on enable.
    viewObject->SetActive(true);

    ASSERT_NE(viewport->texture(), nullptr);
    EXPECT_EQ(viewport->texture()->width(), 256);
    // The texture keeps the 400 by 300 shape of the rect: 256 * 300 / 400 = 192.
    EXPECT_EQ(viewport->texture()->height(), 192);
    EXPECT_EQ(cam->targetTexture.get(), viewport->texture());
    EXPECT_EQ(raw->mainTexture(), viewport->texture());
    // Shown: the content stands alone at the preview spot.
    EXPECT_EQ(contentObject->transform()->parent(), nullptr);
    EXPECT_EQ(contentObject->transform()->position(), (Vector3{500, 500, 500}));
    // Hidden: it rejoins the owner and hides with it.
    viewObject->SetActive(false);
    // The return to the owner is checked after a step, while the detachment on showing is expected
    // immediately.
    Engine::Step();
    EXPECT_EQ(contentObject->transform()->parent(), viewObject->transform());
    EXPECT_FALSE(contentObject->activeInHierarchy());
    viewObject->SetActive(true);
    EXPECT_EQ(contentObject->transform()->parent(), nullptr);

    // Destroy takes effect during the next step. The camera is a separate object that lives on, so
    // it would keep the texture as its target if the viewport did not clear it.
    Destroy(viewObject);
    Engine::Step();
    EXPECT_EQ(cam->targetTexture, nullptr);
}

TEST_F(UiFeedbackWidgetsTest, AFollowerSitsOnItsWorldTargetButNotOnTheMirrorBehindTheCamera) {
    auto* camObject = SceneObject::Create("Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<Camera>();
    auto* target = SceneObject::Create("Target");
    target->transform()->SetPosition({1, 2, 0});
    auto* label = Box("Label", {0, 0}, {10, 10});
    auto* follow = label->gameObject()->AddComponent<RectTransformFollow>();
    follow->UseWorldTarget = true;
    follow->WorldTarget = target->transform();
    Engine::Step();
    // Taken while the target is in front of the camera, and used again below after the target has
    // moved.
    const Vector3 expected = cam->WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(label->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(label->position().y, expected.y, 1e-3f);
    // The camera stands at z = -10, so the target goes from 10 units in front to 10 units behind.
    // Projecting it there would give a point mirrored through the screen centre; the label must
    // keep its last x instead.
    target->transform()->SetPosition({1, 2, -20});
    Engine::Step();
    EXPECT_NEAR(label->position().x, expected.x, 1e-3f);
}

TEST_F(UiFeedbackWidgetsTest, ALineRunsFromItsObjectToTheTarget) {
    auto* from = Box("From", {100, 100}, {10, 10});
    auto* to = Box("To", {400, 500}, {10, 10});
    auto* line = RectTransform::Create("Line", from->transform());
    line->SetSizeDelta({50, 4});
    auto* view = from->gameObject()->AddComponent<LineConnectorView>();
    view->View = line;
    view->SetLinePoints(to->transform());
    Engine::Step();
    // The ends are 300 apart in x and 400 in y, so the length is 500. Only the width is replaced;
    // the height stays at 4.
    EXPECT_NEAR(line->rect().width, 500, 1e-2f);
    EXPECT_FLOAT_EQ(line->rect().height, 4);
    // The far end of the line, its right-middle corner, is on the target.
    Vector3 c[4];
    line->GetWorldCorners(c);
    Vector3 farEnd = (c[2] + c[3]) * 0.5f;
    Vector3 nearEnd = (c[0] + c[1]) * 0.5f;
    // Taking the nearer of the two ends lets the line be drawn in either direction, as long as one
    // end lies on each object.
    const float dFar = std::min(Vector3::Distance(farEnd, to->position()), Vector3::Distance(nearEnd, to->position()));
    const float dNear = std::min(Vector3::Distance(farEnd, from->position()), Vector3::Distance(nearEnd, from->position()));
    EXPECT_LT(dFar, 0.5f);
    EXPECT_LT(dNear, 0.5f);
    Engine::Step();  // stable from frame to frame
    EXPECT_NEAR(line->rect().width, 500, 1e-2f);
}

TEST_F(UiFeedbackWidgetsTest, TheTextResizerWaitsAFrameForItsRootAndTheRepeaterCopiesAPosition) {
    auto* rootRect = Box("Root", {500, 400}, {400, 100});
    auto* label = Box("Label", {500, 400}, {100, 20}, rootRect->transform());
    auto* element = label->gameObject()->AddComponent<LayoutElement>();
    auto* resizer = label->gameObject()->AddComponent<TextPreferredResizer>();
    resizer->Root = rootRect;
    Engine::Step();  // start: the wait begins
    EXPECT_FLOAT_EQ(element->preferredWidth(), -1);
    rootRect->SetSizeDelta({500, 100});  // settles before the frame is over
    Engine::Step();
    // The width is 500 * 0.612 = 306, not 400 * 0.612 = 244.8, which shows that the root is
    // measured after the wait and not at start.
    EXPECT_FLOAT_EQ(element->preferredWidth(), 500 * 0.612f);

    auto* origin = Box("Origin", {120, 80}, {10, 10});
    auto* copy = Box("Copy", {0, 0}, {10, 10});
    auto* rep = copy->gameObject()->AddComponent<RectTransformRepeater>();
    rep->Repeater = copy;
    // SetOrigin has to copy the position itself, since no frame runs before the check.
    rep->SetOrigin(origin);
    EXPECT_EQ(copy->position(), origin->position());
}

}  // namespace
