/*
 * Runs small scene components on bare objects and checks their timing and side effects. A frame
 * lasts a sixtieth of a second, so a wait of 0.5 is tested with frame counts a little below and
 * above 30. Where a component needs its settings at creation, its object is built inactive and
 * switched on once the fields are filled. The two material tests also look at the shared material,
 * to prove that the effect stays with one renderer.
 */
#include <string>
#include <vector>

#include "characters/helpers/AnimatorStateEvent.h"
#include "characters/helpers/AxisRotate.h"
#include "characters/helpers/Blinker.h"
#include "characters/helpers/DelayedActivate.h"
#include "characters/helpers/DelayedEvent.h"
#include "characters/helpers/DestroyAfterTime.h"
#include "characters/helpers/HaloBlinker.h"
#include "characters/helpers/MeshAlphaFader.h"
#include "characters/helpers/TextureMover.h"
#include "characters/helpers/SimpleTimer.h"
#include "characters/helpers/Slowmotion.h"
#include "characters/WayPoint.h"
#include "characters/helpers/WaypointsSequenceSelector.h"
#include "platform/animation/Animation.h"
#include "support/EngineFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Rendering.h"

using SceneHelpersTest = EngineTest;

TEST_F(SceneHelpersTest, BlinkerWithZeroTimesTogglesEveryFrame) {
    auto* target = SceneObject::Create("Lamp");
    auto* b = SceneObject::Create("Blinker")->AddComponent<Blinker>();
    b->Target = target;
    // Lets the blinker get going first. The loop then compares neighbouring frames, so it does not
    // matter whether the lamp is on or off at this point.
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
    // This makes 40 frames. The repeating timer is due from about frame 30 and fires on each frame
    // after that, which gives at least 10 calls.
    Engine::RunFrames(11);
    // A call by hand after the timer has fired must not raise the event again.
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
    // Start index, direction and expected index. With three points, next from 2 gives 0 and
    // previous from 0 gives 2.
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
    // An index out of range is logged and wrapped: 7 modulo 3 is 1, so the second point is
    // selected.
    sel->SelectedIndex = 7;
    sel->CurrentPoint();
    EXPECT_EQ(got, points[1]);
    sel->Points.clear();
    // Reset so that a selection raised by either call on the empty list would show.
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
    // Half a second is 30 frames. The first call is due at frame 30; the second is made at frame
    // 15 and is due at frame 45.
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
    // Frame 32: the first call has been raised and the second has not. The deactivation, due six
    // frames after frame 15, is done.
    Engine::RunFrames(17);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    activate->Activate(0.2f);
    // Frame 48: past the second call at 45 and past the activation, due 12 frames after frame 32.
    Engine::RunFrames(16);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
}

TEST_F(SceneHelpersTest, SlowmotionHoldsTheTimeScaleAndOthersSpinAndExpire) {
    auto* slow = SceneObject::Create("Slow")->AddComponent<Slowmotion>();
    slow->Set(0.25f);
    Engine::Step();
    // Something else changes the time scale; the component has to write its own value back on the
    // next frame.
    Time::SetTimeScale(1);
    Engine::Step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    // Disabled first, since an enabled component would take the scale back at once. The scale is
    // global, and the checks below count on normal speed.
    slow->SetEnabled(false);
    Time::SetTimeScale(1);

    auto* spinner = SceneObject::Create("Spin")->AddComponent<AxisRotate>();
    spinner->Rotation = {0, 90, 0};
    // Half a second at 90 degrees per second gives 45 degrees.
    Engine::RunFrames(30);
    EXPECT_NEAR(spinner->transform()->eulerAngles().y, 45.0f, 0.5f);

    // Built inactive so that the time is in place before creation, as a template would have it.
    auto* debris = SceneObject::Create("Debris");
    debris->SetActive(false);
    debris->AddComponent<DestroyAfterTime>()->Time = 0.5f;
    debris->SetActive(true);
    // The reference turns false once the object is destroyed, whereas the plain pointer must not
    // be used after that.
    Ref<SceneObject> ref = debris;
    // 25 frames are about 0.42 seconds, short of the 0.5 set above; the ten frames that follow
    // bring it to about 0.58.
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
    // The animator starts in another state. Not being in the watched one must not raise an exit.
    Engine::RunFrames(5);
    EXPECT_TRUE(seen.empty());
    animator->SetBool("IsMove", true);
    ASSERT_TRUE(Engine::RunUntil([&] { return watch->IsInState(); }, 120));
    EXPECT_EQ(seen, (std::vector<std::string>{"enter walk"}));
    animator->SetBool("IsMove", false);
    ASSERT_TRUE(Engine::RunUntil([&] { return !watch->IsInState(); }, 120));
    // By the time the exit is reported, Idle is already the current state and not merely the next
    // one.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(seen, (std::vector<std::string>{"enter walk", "exit walk"}));
}

TEST_F(SceneHelpersTest, TextureMoverScrollsItsOwnMaterialOnly) {
    auto shared = std::make_shared<Material>();
    auto* belt = CreatePrimitiveObject(PrimitiveType::Quad, "Belt")->GetComponent<MeshRenderer>();
    belt->SetSharedMaterial(shared);
    auto* mover = belt->gameObject()->AddComponent<TextureMover>();
    mover->GetRenderer = belt;
    mover->MoveVelocity = {0.6f, -1.2f};
    Engine::RunFrames(120);  // 2 s: no wrap-around at 1
    // The renderer now holds a material of its own, moved by velocity times two seconds: 0.6 * 2 =
    // 1.2 and -1.2 * 2 = -2.4. The one it was given stays at zero.
    Vector2 offset = belt->sharedMaterial()->mainTextureOffset();
    EXPECT_NEAR(offset.x, 1.2f, 0.03f);
    EXPECT_NEAR(offset.y, -2.4f, 0.05f);
    EXPECT_EQ(shared->mainTextureOffset(), Vector2(0, 0));
}

TEST_F(SceneHelpersTest, HaloBlinkerBlinksWhileEnabledWithOneLoop) {
    auto* lamp = SceneObject::Create("Lamp");
    lamp->SetActive(false);
    auto* halo = lamp->AddComponent<Halo>();
    auto* blinker = lamp->AddComponent<HaloBlinker>();
    blinker->Delay = 0.5f;
    halo->SetEnabled(false);
    lamp->SetActive(true);
    // Switching the object on lights the halo at once, although it was disabled before.
    EXPECT_TRUE(halo->enabled());
    // The delay of 0.5 seconds is 30 frames, so frame 31 lies just past the first change and frame
    // 61 just past the second.
    Engine::RunFrames(31);
    EXPECT_FALSE(halo->enabled());
    Engine::RunFrames(30);
    EXPECT_TRUE(halo->enabled());
    // Off and on again: it starts over with the halo on and keeps one rhythm (two loops would flicker).
    blinker->SetEnabled(false);
    Engine::RunFrames(10);
    blinker->SetEnabled(true);
    std::vector<bool> seen;
    for (int i = 0; i < 120; ++i) {
        Engine::Step();
        seen.push_back(halo->enabled());
    }
    // Two seconds with a change each half second give four changes. A loop left over from before
    // the pause would add its own.
    int changes = 0;
    for (size_t i = 1; i < seen.size(); ++i) changes += seen[i] != seen[i - 1];
    EXPECT_EQ(changes, 4);
}

TEST_F(SceneHelpersTest, MeshAlphaFaderFadesOneSlotInItsTimeAndLeavesTheSharedMaterial) {
    auto shared = std::make_shared<Material>();
    shared->SetColor("_Tint", Color(1, 0.5f, 0, 1));
    auto* ghost = CreatePrimitiveObject(PrimitiveType::Cube, "Ghost");
    auto* r = ghost->GetComponent<MeshRenderer>();
    r->sharedMaterials = {shared, std::make_shared<Material>()};
    ghost->SetActive(false);
    auto* fader = ghost->AddComponent<MeshAlphaFader>();
    fader->GetRenderer = r;
    fader->MaterialIndex = 1;
    fader->PropertyName = "_Tint";
    fader->TransitionTime = 0.5f;
    ghost->SetActive(true);
    // Reads the property block of slot 1, where the faded colour is written, and not the material.
    auto slotColor = [&] {
        MaterialPropertyBlock b;
        r->GetPropertyBlock(b, 1);
        return b.GetColor("_Tint");
    };
    EXPECT_EQ(slotColor(), Color(0, 0, 0, 0));
    fader->Enable();
    Engine::RunFrames(15);  // a quarter second: half way
    // The whole colour is scaled, not only alpha: green is 0.5 * 0.5 and alpha 1 * 0.5. One frame
    // is a thirtieth of the fade, about 0.033 in alpha and 0.017 in green, so the tolerances allow
    // for a single frame.
    EXPECT_NEAR(slotColor().g, 0.25f, 0.02f);
    EXPECT_NEAR(slotColor().a, 0.5f, 0.04f);
    Engine::RunFrames(15);
    EXPECT_EQ(fader->power(), 1.0f);
    EXPECT_EQ(slotColor(), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(shared->GetColor("_Tint"), Color(1, 0.5f, 0, 1));
    // Slot 0 must not get a block, or the fade would spread to the other material.
    EXPECT_FALSE(r->HasPropertyBlock(0));
    // The fading slot is 1; the colour came from the renderer's shared material.
    // No fade time at all jumps straight to the goal instead of running the wrong way.
    fader->TransitionTime = 0;
    fader->Disable();
    Engine::Step();
    EXPECT_EQ(slotColor(), Color(0, 0, 0, 0));
    // A negative time acts like zero: one step reaches full power.
    fader->TransitionTime = -1;
    fader->Enable();
    Engine::Step();
    EXPECT_EQ(fader->power(), 1.0f);
}
