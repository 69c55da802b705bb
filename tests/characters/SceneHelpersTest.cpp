#include <string>
#include <vector>

#include "characters/helpers/AnimatorStateEvent.h"
#include "characters/helpers/AxisRotate.h"
#include "characters/helpers/Blinker.h"
#include "characters/helpers/DelayedActivate.h"
#include "characters/helpers/DelayedEvent.h"
#include "characters/helpers/DestroyAfterTime.h"
#include "characters/helpers/SimpleTimer.h"
#include "characters/helpers/Slowmotion.h"
#include "characters/WayPoint.h"
#include "characters/helpers/WaypointsSequenceSelector.h"
#include "platform/animation/Animation.h"
#include "support/EngineFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using SceneHelpersTest = EngineTest;

TEST_F(SceneHelpersTest, BlinkerWithZeroTimesTogglesEveryFrame) {
    auto* target = SceneObject::Create("Lamp");
    auto* b = SceneObject::Create("Blinker")->AddComponent<Blinker>();
    b->Target = target;
    Engine::RunFrames(2);
    bool last = target->activeSelf();
    for (int i = 0; i < 6; ++i) {
        Engine::Step();
        EXPECT_NE(target->activeSelf(), last) << i;
        last = target->activeSelf();
    }
}

TEST_F(SceneHelpersTest, SimpleTimerOnceRaisesOnceAndWithoutOnceEveryFrame) {
    auto* once = SceneObject::Create("Once")->AddComponent<SimpleTimer>();
    auto* repeat = SceneObject::Create("Repeat")->AddComponent<SimpleTimer>();
    once->TriggerValue = repeat->TriggerValue = 0.5f;
    repeat->Once = false;
    int a = 0, b = 0;
    once->Event.AddListener([&] { ++a; });
    repeat->Event.AddListener([&] { ++b; });
    Engine::RunFrames(29);  // just under 0.5 s
    EXPECT_EQ(a, 0);
    Engine::RunFrames(11);
    once->CallEvent();
    EXPECT_EQ(a, 1);
    EXPECT_GE(b, 10);
}

TEST_F(SceneHelpersTest, SequenceSelectorWrapsBothWaysAndSurvivesBadIndices) {
    auto* sel = SceneObject::Create("Sel")->AddComponent<WaypointsSequenceSelector>();
    std::vector<WayPoint*> points;
    for (int i = 0; i < 3; ++i) points.push_back(SceneObject::Create("P")->AddComponent<WayPoint>());
    for (WayPoint* p : points) sel->Points.push_back(p);
    WayPoint* got = nullptr;
    sel->SelectEvent.AddListener([&](WayPoint* p) { got = p; });
    struct Case {
        int from;
        bool next;
        int to;
    };
    for (Case c : {Case{2, true, 0}, Case{0, false, 2}, Case{1, true, 2}, Case{1, false, 0}}) {
        sel->SelectedIndex = c.from;
        c.next ? sel->NextPoint() : sel->PrevPoint();
        EXPECT_EQ(sel->SelectedIndex, c.to) << c.from;
        EXPECT_EQ(got, points[static_cast<size_t>(c.to)]);
    }
    LogCapture log;
    sel->SelectedIndex = 7;
    sel->CurrentPoint();
    EXPECT_EQ(got, points[1]);
    sel->Points.clear();
    got = nullptr;
    sel->NextPoint();
    sel->CurrentPoint();
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(log.Contains("index 7 out of 3 points"));
    EXPECT_TRUE(log.Contains("no points"));
}

TEST_F(SceneHelpersTest, DelayedHelpersRunEachCallOnItsOwnWait) {
    auto* holder = SceneObject::Create("Delays");
    auto* events = holder->AddComponent<DelayedEvent>();
    events->Delay = 0.5f;
    int raised = 0;
    events->CallEvent.AddListener([&] { ++raised; });
    auto* activate = holder->AddComponent<DelayedActivate>();
    auto* a = SceneObject::Create("A");
    auto* b = SceneObject::Create("B");
    activate->Targets = {a, b};
    events->Call();
    Engine::RunFrames(15);
    events->Call();  // does not restart the first
    activate->Deactivate(0.1f);
    Engine::RunFrames(17);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    activate->Activate(0.2f);
    Engine::RunFrames(16);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
}

TEST_F(SceneHelpersTest, SlowmotionHoldsTheTimeScaleAndOthersSpinAndExpire) {
    auto* slow = SceneObject::Create("Slow")->AddComponent<Slowmotion>();
    slow->Set(0.25f);
    Engine::Step();
    Time::SetTimeScale(1);
    Engine::Step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    slow->SetEnabled(false);
    Time::SetTimeScale(1);

    auto* spinner = SceneObject::Create("Spin")->AddComponent<AxisRotate>();
    spinner->Rotation = {0, 90, 0};
    Engine::RunFrames(30);
    EXPECT_NEAR(spinner->transform()->eulerAngles().y, 45.0f, 0.5f);

    // Built inactive so that the time is in place before creation, as a template would have it.
    auto* debris = SceneObject::Create("Debris");
    debris->SetActive(false);
    debris->AddComponent<DestroyAfterTime>()->Time = 0.5f;
    debris->SetActive(true);
    Ref<SceneObject> ref = debris;
    Engine::RunFrames(25);
    EXPECT_TRUE(ref);
    Engine::RunFrames(10);
    EXPECT_FALSE(ref);
}

TEST_F(SceneHelpersTest, StateEventFollowsEntryAndExitOfAState) {
    auto* o = SceneObject::Create("Model");
    auto* animator = o->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load("Humanoid"));
    auto* watch = o->AddComponent<AnimatorStateEvent>();
    watch->Key = "walk";
    watch->State = "MoveLoop";
    std::vector<std::string> seen;
    watch->EnterEvent.AddListener([&](std::string k) { seen.push_back("enter " + k); });
    watch->ExitEvent.AddListener([&](std::string k) { seen.push_back("exit " + k); });
    Engine::RunFrames(5);
    EXPECT_TRUE(seen.empty());
    animator->SetBool("IsMove", true);
    ASSERT_TRUE(Engine::RunUntil([&] { return watch->IsInState(); }, 120));
    EXPECT_EQ(seen, (std::vector<std::string>{"enter walk"}));
    animator->SetBool("IsMove", false);
    ASSERT_TRUE(Engine::RunUntil([&] { return !watch->IsInState(); }, 120));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(seen, (std::vector<std::string>{"enter walk", "exit walk"}));
}
