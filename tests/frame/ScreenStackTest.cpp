/*
 * Drives screen navigation through a controller that switches between sibling screens, and checks
 * the phase log, visibility, ray blocking and the history that Back uses. Build sets up three
 * ordinary screens and a popup. The tests then call Show or Back, pump frames until InTransition
 * turns false and look at the settled state. Checks made before any frame runs pin down what
 * happens inside the call itself. The later tests build a dialog from a registered template under
 * a popup container, which has to exist first, and follow it from creation through its answer to
 * its destruction.
 */
#include "UiToolkitFixture.h"
#include "frame/ui/DialogPopup.h"
#include "frame/ui/PopupContainer.h"
#include "frame/ui/UIScreenAdvancedView.h"

using namespace Vorn::UISystem;

// The screens belong to the scene, and these pointers only refer to them. They have no value until
// Build runs, so a test that skips Build has to make its own objects.
class ScreenStackTest : public UiToolkitFixture {
protected:
    void Build() {
        auto* c = RectTransform::Create("Screens", root->transform());
        c->SetAnchors({0, 0}, {1, 1});
        c->SetSizeDelta({0, 0});
        a = MakeScreen(c->transform(), "A", AnimType::Motion, 0.25f);
        b = MakeScreen(c->transform(), "B", AnimType::Motion | AnimType::Fade, 0.25f);
        cc = MakeScreen(c->transform(), "C", AnimType::Fade, 0.1f);
        p = MakeScreen(c->transform(), "P", AnimType::Fade, 0.1f, ScreenTypes::Popup);
        // Listening starts before the controller exists, so phases raised during its start-up land
        // in log too. Tests that compare the whole log therefore clear it first.
        for (auto* v : {a, b, cc, p}) Watch(v, log);
        auto* lockObject = RectTransform::Create("Locker", root->transform());
        locker = lockObject->gameObject()->AddComponent<CanvasGroup>();
        CreationBatch batch;  // fields in place before the controller's creation hook, as a scene sets them
        controller = c->gameObject()->AddComponent<UIScreenController>();
        // Both assignments must stay within the life of the batch, which ends when Build returns.
        controller->ActiveView = a;
        controller->InteractionLocker = locker;
    }
    // Matches on the graphic's own object, so a graphic on a child of the screen does not count as
    // the screen being drawn.
    bool Drawn(UIScreenView* v) {
        for (auto& d : UiSystem::CollectDrawList())
            if (d.graphic->gameObject() == v->gameObject()) return true;
        return false;
    }
    // Entries read "A:Hiding", in the order in which the phases were raised across all four
    // screens.
    std::vector<std::string> log;
    UIScreenView *a, *b, *cc, *p;
    CanvasGroup* locker;
    UIScreenController* controller;
};

// Comparing the log straight after Show, with no frame run, fixes that both starting phases are
// raised inside the call, the leaving screen first. The two ending phases keep the same order.
TEST_F(ScreenStackTest, FourPhasesSlideWithCurveAndLockerDuringTransition) {
    Build();
    EXPECT_EQ(a->VisibleState(), VisibleStateType::Showed);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    log.clear();
    TransitionSettings s = b->GetTransitionSettings();
    s.Curve = Curve::Linear(0, 0, 1, 1);
    // The extra key lifts the value at half time from 0.5 to 0.9. Slide and fade both have to
    // follow this bent curve for the comparison below to hold.
    s.Curve.AddKey({0.5f, 0.9f, 0, 0});  // eases out fast
    // The settings were fetched into a local copy, so the edited curve reaches the screen only by
    // being set back.
    b->SetTransitionSettings(s);
    b->Show();
    EXPECT_EQ(log, (std::vector<std::string>{"A:Hiding", "B:Showing"}));
    // Rays are off on the locker for the whole change and come back with its end, so input is held
    // back while two screens are moving.
    EXPECT_FALSE(locker->blocksRaycasts);
    EXPECT_TRUE(controller->InTransition());
    Engine::RunFrames(5);
    float x = b->Rect()->anchoredPosition().x;
    EXPECT_LT(x, 0);
    EXPECT_GT(x, -1000);
    float alpha = b->CanvGroup()->alpha;
    // The slide starts one screen width, 1000 units, to the left. With alpha at 0.6, for example,
    // x has to be -1000 * 0.4 = -400.
    EXPECT_NEAR(b->Rect()->anchoredPosition().x, -1000 * (1 - alpha), 1e-2) << "slide and fade share the eased value";
    EXPECT_FALSE(b->CanvGroup()->blocksRaycasts);
    // A 0.25 s change takes about 15 frames. The cap of 120 makes a stuck transition end in failed
    // checks instead of an endless loop.
    Engine::RunUntil([&] { return !controller->InTransition(); }, 120);
    EXPECT_EQ(log, (std::vector<std::string>{"A:Hiding", "B:Showing", "A:Hided", "B:Showed"}));
    EXPECT_TRUE(locker->blocksRaycasts);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(b->Rect()->anchoredPosition(), Vector2(0, 0));
    EXPECT_TRUE(b->CanvGroup()->blocksRaycasts);
    // The history holds the screen that was left, not the one now showing, so one change from A to
    // B gives [A].
    ASSERT_EQ(controller->TransitionsStory.size(), 1u);
    EXPECT_EQ(controller->TransitionsStory[0].Get(), a);
}

// Two frames into a 0.25 s slide, B is still moving when C is requested. The controller finishes A
// to B first, which gives B its Showed phase and pushes A once. Then it starts B to C, which
// pushes B, so the history reads [A, B].
TEST_F(ScreenStackTest, ShowWhileSlidingJumpsToTheEndAndPushesOnce) {
    Build();
    b->Show();
    Engine::RunFrames(2);
    cc->Show();
    EXPECT_EQ(b->VisibleState(), VisibleStateType::Hidind) << "B jumped to Showed and now hides";
    EXPECT_NE(std::find(log.begin(), log.end(), "B:Showed"), log.end());
    ASSERT_EQ(controller->TransitionsStory.size(), 2u);
    EXPECT_EQ(controller->TransitionsStory[1].Get(), b);
    Engine::RunUntil([&] { return !controller->InTransition(); }, 120);
    EXPECT_EQ(controller->ActiveView.Get(), cc);
    // Back from C with history [A, B] leaves [A]; C is not pushed.
    controller->Back();
    Engine::RunUntil([&] { return !controller->InTransition(); }, 120);
    EXPECT_EQ(controller->ActiveView.Get(), b);
    EXPECT_EQ(b->VisibleState(), VisibleStateType::Showed);
    EXPECT_EQ(cc->VisibleState(), VisibleStateType::Hided);
    ASSERT_EQ(controller->TransitionsStory.size(), 1u);
    EXPECT_EQ(controller->TransitionsStory[0].Get(), a);
    // Showing the active screen again does nothing.
    log.clear();
    b->Show();
    Engine::RunFrames(2);
    EXPECT_TRUE(log.empty());
}

// A never leaves Showed while the popup is over it, so it raises no phase on the way in or on the
// way back. That is why both logs hold entries of P alone.
TEST_F(ScreenStackTest, PopupOverAScreenAndBackWithoutASecondShowed) {
    Build();
    log.clear();
    p->Show();
    Engine::RunUntil([&] { return !controller->InTransition(); }, 120);
    EXPECT_EQ(log, (std::vector<std::string>{"P:Showing", "P:Showed"}));
    EXPECT_EQ(a->VisibleState(), VisibleStateType::Showed);
    EXPECT_TRUE(Drawn(a)) << "A stays drawn under the popup";
    // A screen under a popup keeps its look but loses its input, and gets the input back once the
    // popup has gone.
    EXPECT_FALSE(a->CanvGroup()->blocksRaycasts);
    // Later siblings draw over earlier ones. With four screens under the parent the popup has to
    // sit at index 3.
    EXPECT_EQ(p->transform()->GetSiblingIndex(), p->transform()->parent()->childCount() - 1);
    log.clear();
    p->Back();
    Engine::RunUntil([&] { return !controller->InTransition(); }, 120);
    EXPECT_EQ(log, (std::vector<std::string>{"P:Hiding", "P:Hided"}));
    EXPECT_TRUE(a->CanvGroup()->blocksRaycasts);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(controller->ActiveView.Get(), a);
}

// With WaitPopupHiding set, a request made over an open popup runs in two steps: the popup hides
// completely, and only then does the change from A to B begin. A single request is kept for that
// second step, so C is not queued behind B.
TEST_F(ScreenStackTest, WaitPopupHidingDropsAThirdRequest) {
    Build();
    p->WaitPopupHiding = true;
    p->Show();
    Engine::RunUntil([&] { return !controller->InTransition(); }, 120);
    log.clear();
    b->Show();
    EXPECT_EQ(log, (std::vector<std::string>{"P:Hiding"}));
    cc->Show();  // dropped while the popup animates away
    Engine::RunUntil([&] { return !controller->InTransition(); }, 120);
    EXPECT_EQ(controller->ActiveView.Get(), b);
    EXPECT_EQ(log, (std::vector<std::string>{"P:Hiding", "P:Hided", "A:Hiding", "B:Showing", "A:Hided", "B:Showed"}));
    // The popup leaves no entry of its own, so Back from B would lead to A and not to the closed
    // popup.
    ASSERT_EQ(controller->TransitionsStory.size(), 1u);
    EXPECT_EQ(controller->TransitionsStory[0].Get(), a);
    // A screen that has been shown and hidden ends as Hided. None means that no phase has touched
    // it.
    EXPECT_EQ(cc->VisibleState(), VisibleStateType::None) << "the dropped request never started";
}

TEST_F(ScreenStackTest, ZeroAndNegativeDurationsFinishInOneFrame) {
    Build();
    LogCapture capture;
    TransitionSettings s = b->GetTransitionSettings();
    s.Duration = 0;
    b->SetTransitionSettings(s);
    b->Show();
    // No frame has run since Show, so a zero duration completes the change inside the call, and
    // the locker is released there as well.
    EXPECT_EQ(b->VisibleState(), VisibleStateType::Showed);
    EXPECT_FALSE(controller->InTransition());
    EXPECT_TRUE(locker->blocksRaycasts);
    s.Duration = -1;
    // The same settings are reused with a duration of -1. It is reported as an error and then
    // treated like zero, so the navigation still completes.
    cc->SetTransitionSettings(s);
    cc->Show();
    EXPECT_EQ(cc->VisibleState(), VisibleStateType::Showed);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Transition Time can't be negative"));
    // Without a history nothing goes back.
    controller->TransitionsStoryEnable = false;
    controller->TransitionsStory.clear();
    a->Show();
    Engine::RunUntil([&] { return !controller->InTransition(); }, 120);
    controller->Back();
    // The extra frames give an unwanted change time to show itself before the active screen is
    // checked.
    Engine::RunFrames(30);
    EXPECT_EQ(controller->ActiveView.Get(), a);
    EXPECT_TRUE(controller->TransitionsStory.empty());
}

TEST_F(ScreenStackTest, AdvancedViewTurnsInAndDisableCanvasKeepsObjectsActive) {
    auto* c = RectTransform::Create("Screens", root->transform());
    auto* x = MakeScreen(c->transform(), "X", AnimType::Motion, 0);
    auto* r = RectTransform::Create("Y", c->transform());
    // DisableCanvas hides a screen by switching off its Canvas, so the hand-built screen needs one
    // on its own object.
    r->gameObject()->AddComponent<Canvas>();
    auto* y = r->gameObject()->AddComponent<UIScreenAdvancedView>();
    y->RotateY = true;
    TransitionSettings s;
    s.Animation = AnimType::Motion;
    s.Duration = 0.5f;
    y->SetTransitionSettings(s);
    UIScreenController* ctl;
    {
        CreationBatch batch;
        ctl = c->gameObject()->AddComponent<UIScreenController>();
        ctl->DisableType = DisableTypes::DisableCanvas;
        ctl->ActiveView = x;
    }
    // The controller hides Y as soon as the batch closes. Its object stays active and just the
    // canvas goes off, whereas the other tests see the object itself deactivated.
    EXPECT_TRUE(y->gameObject()->activeSelf());
    EXPECT_FALSE(y->GetComponent<Canvas>()->enabled());
    y->Show();
    Engine::RunFrames(3);
    // Three frames are a tenth of the 0.5 s turn, so Y is caught in mid-rotation. The identity
    // check further down makes sure that no leftover angle stays on the screen.
    float angle = y->transform()->localEulerAngles().y;
    EXPECT_LT(angle, 270);
    EXPECT_GT(angle, 0);
    Engine::RunUntil([&] { return !ctl->InTransition(); }, 120);
    EXPECT_EQ(y->transform()->localRotation(), Quaternion::identity());
    EXPECT_FALSE(x->GetComponent<Canvas>()->enabled());
    EXPECT_TRUE(x->gameObject()->activeSelf());
}

TEST_F(ScreenStackTest, ShowWithoutControllerLogsNotInitialized) {
    auto* lone = MakeScreen(root->transform(), "Lone", AnimType::Fade, 0.1f);
    LogCapture capture;
    lone->Show();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Not initialized"));
}

// ---------------------------------------------------------------- popups

namespace {
// The dialog component sits on the outer object and the popup screen on a child. The screen can
// therefore be inactive while the dialog is alive and waiting for Show.
SceneObject* BuildDialog(Transform* parent) {
    auto* r = RectTransform::Create("Dialog", parent);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    auto* screen = MakeScreen(r->transform(), "PopupView", AnimType::Motion, 0.2f, ScreenTypes::Popup);
    auto* d = r->gameObject()->AddComponent<DialogPopup>();
    d->PopupView = screen;
    auto* yes = RectTransform::Create("Yes", screen->transform());
    // The test taps at the view's position, so the button has to cover that point.
    yes->SetSizeDelta({100, 50});
    yes->gameObject()->AddComponent<Image>();
    auto* button = yes->gameObject()->AddComponent<Button>();
    button->onClick.AddListener(d, [d] { d->Reply(1); });
    d->Buttons.push_back(button);
    return r->gameObject();
}
const ObjectTemplate* DialogTemplate() {
    // The function-local static registers the template on the first call only. Building by the
    // text key works after that first call, so a test must call DialogTemplate before it uses the
    // key.
    static const ObjectTemplate* t = TemplateRegistry::Register("SpecialOffers/TestDialog", "guid-test-dialog", &BuildDialog);
    return t;
}
}  // namespace

TEST_F(ScreenStackTest, DialogBuildsUnderTheContainerRepliesOnceAndIsDestroyed) {
    DialogPopup* popup = nullptr;
    // A failed build leaves the output pointer null, so callers can test either the result or the
    // pointer.
    EXPECT_FALSE(DialogPopup::TryBuild(DialogTemplate(), popup)) << "no container yet";
    EXPECT_EQ(popup, nullptr);
    auto* container = RectTransform::Create("Popups", root->transform());
    container->SetAnchors({0, 0}, {1, 1});
    container->SetSizeDelta({0, 0});
    container->gameObject()->AddComponent<PopupContainer>();

    std::vector<int> answers;
    ASSERT_TRUE(DialogPopup::TryBuild("SpecialOffers/TestDialog", popup, [&](int r) { answers.push_back(r); }));
    EXPECT_EQ(popup->transform()->parent(), container->transform());
    UIScreenView* view = popup->PopupView.Get();
    // Building only prepares the dialog. The view stays inactive and nothing is initialized until
    // Show, which leaves time to change fields such as HideAfterReply.
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_FALSE(popup->Initialized());
    popup->Show();
    EXPECT_TRUE(popup->Initialized());
    Engine::RunUntil([&] { return !popup->InTransition(); }, 120);
    EXPECT_EQ(view->VisibleState(), VisibleStateType::Showed);
    // The Ref reads as empty once the object is destroyed, whereas the raw popup pointer would
    // dangle after the dialog has hidden.
    Ref<SceneObject> dialogObject = popup->gameObject();

    // Two quick taps on Yes in one frame give one answer: the screen stops blocking rays in Hiding.
    Vector2 at = Vector2(view->Rect()->position());
    Input::SimulatePointerDown(0, at);
    Input::SimulatePointerDown(1, at);
    Engine::Step();
    Input::SimulatePointerUp(0, at);
    Input::SimulatePointerUp(1, at);
    Engine::Step();
    EXPECT_EQ(answers, std::vector<int>{1});
    // One second is ample for the 0.2 s slide out and the destruction that follows it.
    Engine::RunFrames(60);
    EXPECT_FALSE(dialogObject) << "destroyed after it hid";

    // HideAfterReply off: stays open and still answers.
    ASSERT_TRUE(DialogPopup::TryBuild(DialogTemplate(), popup, [&](int r) { answers.push_back(r); }));
    popup->HideAfterReply = false;
    popup->Show();
    Engine::RunFrames(30);
    popup->Reply(-1);
    Engine::RunFrames(30);
    EXPECT_EQ(answers, (std::vector<int>{1, -1}));
    EXPECT_EQ(popup->PopupView->VisibleState(), VisibleStateType::Showed);

    // An unknown key answers false and builds nothing.
    LogCapture capture;
    EXPECT_FALSE(DialogPopup::TryBuild("SpecialOffers/Nope", popup));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "SpecialOffers/Nope"));
}

TEST_F(ScreenStackTest, ContainerCacheIsRefreshedAfterItIsGone) {
    auto* first = SceneObject::Create("C1")->AddComponent<PopupContainer>();
    PopupContainer* found = nullptr;
    ASSERT_TRUE(PopupContainer::TryGet(found));
    EXPECT_EQ(found, first);
    // The object has to be gone before the next lookup, hence the immediate form. A cached pointer
    // to the first container must then give way to the second one.
    DestroyImmediate(first->gameObject());
    auto* second = SceneObject::Create("C2")->AddComponent<PopupContainer>();
    ASSERT_TRUE(PopupContainer::TryGet(found));
    EXPECT_EQ(found, second);
}
