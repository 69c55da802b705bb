/*
 * Drives tutorial steps and their helpers (slides, a moving arrow, a pointer over a target)
 * through engine frames and checks the outcome. A step asks to run through TryActivate, from its
 * enable hook or by hand, and TutorialsHandler lets one run while refusing others. The handler is
 * freed by Complete, by the end of the active step's scene, or by the loss of its own component. A
 * finished step is remembered in PreferenceStore under "Tutorial_" plus its ID, and later tries
 * read that value. IsActive is static, so it can be asked with no handler component in the scene.
 */
#include <string>
#include <vector>

#include "frame/ui/UIScreenController.h"
#include "levels/tutorials/BasedPointerTutorial.h"
#include "levels/tutorials/SlidesTutorial.h"
#include "levels/tutorials/TutorialArrow.h"
#include "levels/tutorials/TutorialObject.h"
#include "levels/tutorials/TutorialsHandler.h"
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"
#include "support/UiFixture.h"

using Vorn::UISystem::UIScreenController;
using Vorn::UISystem::UIScreenView;

namespace {

class TutorialFrameTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        handler = SceneObject::Create("Tutorials")->AddComponent<TutorialsHandler>();
    }
    void TearDown() override {
        UiFixture::TearDown();
        // Checked after the base teardown on purpose: a test may end with a step still running, as
        // the first one does with "Shoot", and that step must not leak into the next test through
        // the static state.
        EXPECT_FALSE(TutorialsHandler::IsActive()) << "the shutdown's destruction ends the step";
    }
    // A step with its content object (hidden until the step shows it). Built inactive so its fields are set
    // before its enable hook runs, as a scene recipe does.
    TutorialObject* Step(const std::string& id, bool activeOnEnable) {
        SceneObject* o = SceneObject::Create("Step_" + id);
        o->SetActive(false);
        auto* step = o->AddComponent<TutorialObject>();
        step->ID = id;
        step->ActiveOnEnable = activeOnEnable;
        // Content is a child of the step, so destroying the step's object takes the content with
        // it.
        SceneObject* content = SceneObject::Create("Content", o->transform());
        content->SetActive(false);
        step->Content = content;
        return step;
    }
    // Reads the content's own flag, not its state in the hierarchy, so the answer does not depend
    // on whether the step's object is active.
    static bool Shown(TutorialObject* step) { return step->Content->activeSelf(); }
    TutorialsHandler* handler = nullptr;
};

}  // namespace

TEST_F(TutorialFrameTest, OneStepAtATimeAndTheRefusedOneMayRunLater) {
    TutorialObject* first = Step("Move", true);
    TutorialObject* second = Step("Shoot", true);
    std::vector<std::string> events;
    // The listeners go in before either step is enabled, because "handler activate" is raised
    // inside the first SetActive(true) below.
    first->CompleteEvent.AddListener([&] { events.push_back("step complete"); });
    handler->ActivateEvent.AddListener([&] { events.push_back("handler activate"); });
    handler->CompleteEvent.AddListener([&] { events.push_back("handler complete"); });
    // The order decides the winner: the first step's enable hook takes the handler, and the
    // second's hook then finds it busy.
    first->gameObject()->SetActive(true);
    second->gameObject()->SetActive(true);

    EXPECT_TRUE(Shown(first));
    EXPECT_FALSE(Shown(second)) << "refused while the first is active";
    EXPECT_TRUE(TutorialsHandler::IsActive());
    EXPECT_EQ(TutorialsHandler::ActiveTutorialObject(), first->gameObject());
    // Trying by hand is refused in the same way as the enable hook.
    EXPECT_FALSE(second->TryActivate());

    // Remembering alone keeps the handler busy.
    first->SetAsComplete();
    EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Move"), 1);
    EXPECT_TRUE(TutorialsHandler::IsActive());
    // SetAsComplete only writes the stored mark; Complete is what hands the handler back and
    // clears the active object.
    first->Complete();
    EXPECT_FALSE(TutorialsHandler::IsActive());
    EXPECT_EQ(TutorialsHandler::ActiveTutorialObject(), nullptr);
    // The step reports before the handler does. There is one "handler activate" because a refused
    // try raises nothing, and the second step has not run yet at this point.
    EXPECT_EQ(events, (std::vector<std::string>{"handler activate", "step complete", "handler complete"}));

    // The refused step was not remembered as done: it runs when tried again.
    EXPECT_TRUE(second->TryActivate());
    EXPECT_TRUE(Shown(second));
    EXPECT_EQ(second->GetTutorialKey(), "Tutorial_Shoot");
}

TEST_F(TutorialFrameTest, StoredCompletionAndStepsWithoutAKey) {
    struct Case {
        const char* what;
        bool useKey;
        bool stored;  // a value is in the store before the step runs
        int value;
        bool runs;
    };
    const Case cases[] = {
        {"never run", true, false, 0, true},
        {"done", true, true, 1, false},
        {"any non-zero value counts as done", true, true, 2, false},
        {"a stored zero is not done", true, true, 0, true},
        {"without a key the store is ignored", false, true, 1, true},
    };
    for (const Case& c : cases) {
        // The cases share the ID "Case" and so the key "Tutorial_Case"; a value left by one would
        // decide the next.
        PreferenceStore::DeleteAll();
        // ActiveOnEnable is off so that enabling the object below does not run the step before the
        // stored value is in place.
        TutorialObject* step = Step("Case", false);
        step->UseKey = c.useKey;
        step->Content->SetActive(true);  // a done step hides content shown by the scene
        step->gameObject()->SetActive(true);
        // Written after the step was enabled, so a refusal shows that the store is consulted later
        // than the enable hook.
        if (c.stored) PreferenceStore::SetInt("Tutorial_Case", c.value);
        EXPECT_EQ(step->TryActivate(), c.runs) << c.what;
        EXPECT_EQ(Shown(step), c.runs) << c.what;
        if (c.runs) {
            step->Complete();
            if (c.useKey)
                EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Case"), 1) << c.what;
            else
                EXPECT_EQ(PreferenceStore::GetInt("Tutorial_Case"), c.value) << "nothing written: " << c.what;
            // Without a key it runs again and again.
            EXPECT_EQ(step->TryActivate(), !c.useKey) << c.what;
            // The second run has to be finished too, or the handler would stay busy and refuse the
            // next case's step.
            if (!c.useKey) step->Complete();
        }
        EXPECT_FALSE(TutorialsHandler::IsActive()) << c.what;
        DestroyImmediate(step->gameObject());
    }
    // The default identifier doubles the prefix.
    TutorialObject plain;
    // The key is built from the ID field alone, so a step that belongs to no scene object can give
    // it.
    EXPECT_EQ(plain.GetTutorialKey(), "Tutorial_Tutorial_1");
}

TEST_F(TutorialFrameTest, AStepLeftUnfinishedEndsWithItsScene) {
    // Levels with a step and no handler of its own; the player leaves one while its step shows.
    DestroyImmediate(handler->gameObject());
    // ActiveOnEnable makes loading the scene enough to run the step. Content stays unset: a step
    // with nothing to show can still be the active one.
    SceneRegistry::Register("TutorialLevelA", [] {
        SceneObject* o = SceneObject::Create("Step");
        auto* step = o->AddComponent<TutorialObject>();
        step->ID = "A";
        step->ActiveOnEnable = true;
    });
    SceneRegistry::Register("TutorialLevelB", [] {
        SceneObject* o = SceneObject::Create("Step");
        auto* step = o->AddComponent<TutorialObject>();
        step->ID = "B";
        step->ActiveOnEnable = true;
    });
    SceneManager::LoadScene("TutorialLevelA");
    Engine::Step();
    // Asserted rather than expected, since the next line goes through the active object's pointer.
    ASSERT_TRUE(TutorialsHandler::IsActive());
    EXPECT_EQ(TutorialsHandler::ActiveTutorialObject()->GetComponent<TutorialObject>()->ID, "A");

    // A's step is never completed. If it still held the handler when B's enable hook runs, B would
    // be refused.
    SceneManager::LoadScene("TutorialLevelB");
    Engine::Step();
    ASSERT_TRUE(TutorialsHandler::IsActive()) << "the next scene's step could run";
    EXPECT_EQ(TutorialsHandler::ActiveTutorialObject()->GetComponent<TutorialObject>()->ID, "B");
    EXPECT_EQ(PreferenceStore::GetInt("Tutorial_A"), 0) << "leaving is not completing";

    // A step activated for an object that is not a step (a menu lesson's own object) ends with its scene too.
    TutorialsHandler::Complete();
    // This object carries no TutorialObject whose own destruction could free the handler, and B's
    // step was released first so that it can take its place.
    TutorialsHandler::Activate(SceneObject::Create("MenuLesson"));
    SceneManager::LoadScene("TutorialLevelA");
    Engine::Step();
    // A runs a second time because leaving it earlier stored nothing under "Tutorial_A".
    EXPECT_EQ(TutorialsHandler::ActiveTutorialObject()->GetComponent<TutorialObject>()->ID, "A");
}

TEST_F(TutorialFrameTest, TheHandlerInstanceGoingEndsTheStep) {
    TutorialObject* step = Step("Held", false);
    step->gameObject()->SetActive(true);
    ASSERT_TRUE(step->TryActivate());
    DestroyImmediate(handler->gameObject());
    EXPECT_FALSE(TutorialsHandler::IsActive());
    // Complete sets the reference to null, but losing the handler does not. Callers must ask
    // IsActive first and not take a non-null object as a sign of a running step.
    EXPECT_EQ(TutorialsHandler::ActiveTutorialObject(), step->gameObject()) << "the reference is left as it was";
}

TEST_F(TutorialFrameTest, InstantiatedContentIsACopyUnderTheStep) {
    // Static, so the template is registered once per process even when the test is repeated.
    static const ObjectTemplate* hint = TemplateRegistry::Register("Tests/TutorialHint", "tutorial-hint-guid",
                                                                   [](Transform* parent) { return SceneObject::Create("Hint", parent); });
    TutorialObject* step = Step("Copy", false);
    step->InstantiateContent = true;
    step->ContentTemplate = hint;
    step->gameObject()->SetActive(true);
    ASSERT_TRUE(step->TryActivate());
    ASSERT_NE(step->InstantiatedContent(), nullptr);
    // Being a child of the step, the copy goes when the step's object is destroyed.
    EXPECT_EQ(step->InstantiatedContent()->transform()->parent(), step->transform());
    EXPECT_FALSE(Shown(step)) << "the template is copied, the content object left alone";
    step->Complete();
}

TEST_F(TutorialFrameTest, SlidesEndEveryTimeThePlayerAsksPastTheLast) {
    auto* controllerRect = RectTransform::Create("Slides", root->transform());
    controllerRect->gameObject()->AddComponent<UIScreenController>();
    auto* slides = controllerRect->gameObject()->AddComponent<SlidesTutorial>();
    for (const char* name : {"S0", "S1", "S2"}) {
        auto* r = RectTransform::Create(name, controllerRect->transform());
        r->gameObject()->AddComponent<Canvas>();
        r->gameObject()->AddComponent<CanvasGroup>();
        // The order of this list is the order in which the slides are shown.
        slides->Slides.emplace_back(r->gameObject()->AddComponent<UIScreenView>());
    }
    int ends = 0;
    slides->EndEvent.AddListener([&] { ++ends; });
    Engine::Step();  // Start shows the first slide
    EXPECT_EQ(slides->SlideIndex(), 0);
    // Going back from the first slide keeps index 0 and does not wrap to the last.
    slides->PrevSlide();
    EXPECT_EQ(slides->SlideIndex(), 0);
    slides->NextSlide();
    slides->NextSlide();
    EXPECT_EQ(slides->SlideIndex(), 2);
    // Reaching the last slide (0, 1, 2) is not the end; only asking for one more is.
    EXPECT_EQ(ends, 0);
    slides->NextSlide();
    slides->NextSlide();
    EXPECT_EQ(slides->SlideIndex(), 2);
    // Both extra requests raise EndEvent while the index stays at 2, so a listener must cope with
    // being called again.
    EXPECT_EQ(ends, 2);
    // Gives the slide transitions time to finish before the visible state is read.
    Engine::RunFrames(30);
    EXPECT_EQ(slides->Slides[2]->VisibleState(), Vorn::UISystem::VisibleStateType::Showed);
    // The end does not lock the slides: stepping back from 2 gives 1.
    slides->PrevSlide();
    EXPECT_EQ(slides->SlideIndex(), 1);
}

TEST_F(TutorialFrameTest, ArrowSlidesBetweenItsPointsAndStartsOver) {
    auto* o = SceneObject::Create("ArrowRoot");
    auto* arrow = o->AddComponent<TutorialArrow>();
    arrow->Arrow = SceneObject::Create("Arrow")->transform();
    arrow->Point1 = SceneObject::Create("P1")->transform();
    arrow->Point2 = SceneObject::Create("P2")->transform();
    arrow->Point2->SetPosition({10, 0, 0});
    arrow->MoveCurve = Curve::Linear(0, 0, 1, 2);  // overshoots: clamped to the far point
    arrow->MoveSpeed = 1;
    Engine::Step();
    EXPECT_NEAR(arrow->Arrow->position().x, 0, 0.01f);
    // With a frame of 1/60 second, 14 frames make t about 0.23 and the curve about 0.47, so x is
    // near 4.7. One frame moves the arrow by about 0.33, which the tolerance of 0.4 covers.
    Engine::RunFrames(14);  // t = 0.25 -> curve 0.5
    EXPECT_NEAR(arrow->Arrow->position().x, 5, 0.4f);
    // t is now about 0.73 and the curve about 1.47; without the clamp x would be near 14.7.
    Engine::RunFrames(30);
    EXPECT_NEAR(arrow->Arrow->position().x, 10, 0.01f);
    Engine::RunFrames(20);  // past a whole cycle
    // About 64 frames in, t has passed 1 and started over. Left to grow, it would keep the arrow
    // pinned at the far point.
    EXPECT_LT(arrow->t, 0.5f);
    EXPECT_LT(arrow->Arrow->position().x, 10);
}

TEST_F(TutorialFrameTest, PointerCoversItsTargetAndDropsTheOldPointersListeners) {
    // The pointers below start at the origin with a size of 10 by 10, so the rectangle read later
    // can only come from this target.
    RectTransform* target = Box("Target", {300, 200}, {120, 60});
    auto* lesson = SceneObject::Create("Lesson")->AddComponent<BasedPointerTutorial>();
    Button* first = Box("Pointer1", {0, 0}, {10, 10})->gameObject()->AddComponent<Button>();
    Button* second = Box("Pointer2", {0, 0}, {10, 10})->gameObject()->AddComponent<Button>();
    int clicks = 0;
    first->onClick.AddListener([&] { ++clicks; });

    lesson->SelectPointer(first);
    lesson->SetPointerTarget(target);
    Engine::Step();
    auto* rect = first->GetComponent<RectTransform>();
    EXPECT_NEAR(rect->position().x, 300, 0.01f);
    EXPECT_NEAR(rect->position().y, 200, 0.01f);
    EXPECT_NEAR(rect->size().x, 120, 0.01f);
    EXPECT_NEAR(rect->size().y, 60, 0.01f);
    // The target moves: the pointer follows.
    target->SetPosition({500, 400, 0});
    // SetPointerTarget is not called again: the pointer's rectangle is refreshed from the target
    // as frames run, not once when the target is set.
    Engine::Step();
    EXPECT_NEAR(rect->position().x, 500, 0.01f);

    lesson->SelectPointer(second);
    // Selecting another pointer also hides the one it replaces.
    EXPECT_FALSE(first->gameObject()->activeSelf());
    first->Press();
    EXPECT_EQ(clicks, 0) << "the old pointer lost its listeners";
    EXPECT_TRUE(second->gameObject()->activeSelf());
    // A null target is valid input and means there is nothing to point at, so the selected pointer
    // is hidden.
    lesson->SetPointerTarget(nullptr);
    EXPECT_FALSE(second->gameObject()->activeSelf());
}
