/*
 * Tests the animation runtime end to end: a JSON controller is parsed, an Animator plays it on a
 * scene object, and the outcome is read back as state hashes, parameter values and a log of
 * callbacks. The shared fixture builds controller, object, animator and recorder, in that order,
 * before each test. Most steps go through Engine frames of 1/60 s, so frame counts stand for
 * seconds: 15 frames are a quarter of a one-second clip. Play and cross-fade calls take effect at
 * once, while conditions, events and IK callbacks need an update. Later tests cover loading from
 * files, contract checking and the legacy clip player.
 */
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include <fstream>
#include <functional>
#include <utility>
#include <limits>

#include "platform/animation/AnimatorValidator.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/core/Time.h"
#include "support/TempFolder.h"

namespace {

// A small humanoid-like controller: locomotion with a nested machine, cover poses, a curve-driven
// lean-out, a hit layer entered from the any-state node and a third layer that also listens to "Go".
const char* kController = R"({
  "parameters": [
    {"name": "Go", "type": "Trigger"},
    {"name": "Hit", "type": "Trigger"},
    {"name": "IsMove", "type": "Bool"},
    {"name": "MoveValue", "type": "Float", "default": 0.25},
    {"name": "LookOutValueA", "type": "Float"},
    {"name": "ShelterType", "type": "Int", "default": 2}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle", "ikPass": true,
     "states": [
       {"name": "Idle", "clip": {"name": "IdleClip", "length": 1, "loop": true,
                                 "events": [{"time": 0.5, "function": "Half"}]},
        "transitions": [
          {"to": "A", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 0},
          {"to": "MoveMachine", "conditions": [{"parameter": "IsMove", "mode": "If"}], "duration": 0.1}]},
       {"name": "A", "clip": {"length": 1, "loop": true},
        "transitions": [{"to": "B", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 0}]},
       {"name": "B", "clip": {"length": 1, "loop": true}},
       {"name": "Ticks", "clip": {"length": 1, "loop": true, "events": [
          {"time": 0.7, "function": "Late"}, {"time": 0.2, "function": "Early"}, {"time": 0, "function": "Start"}]}},
       {"name": "Cover.Idle", "clip": {"length": 1, "loop": true}},
       {"name": "Cover.Sit", "clip": {"length": 1, "loop": true}},
       {"name": "MoveMachine.MoveStart", "clip": {"length": 0.5},
        "transitions": [{"to": "MoveMachine.MoveLoop", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]},
       {"name": "MoveMachine.MoveLoop", "clip": {"length": 1, "loop": true, "rootVelocity": [0, 0, 2]}},
       {"name": "Out", "clip": {"name": "OutClip", "length": 0.5,
                                "curves": [{"parameter": "LookOutValueA", "keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}]}},
       {"name": "Back", "clip": {"length": 0.5,
                                 "curves": [{"parameter": "LookOutValueA", "keys": [[0, 0, 0, 0], [1, 0, 0, 0]]}]}}
     ]},
    {"name": "HitLayer", "weight": 0.5,
     "states": [
       {"name": "Empty"},
       {"name": "Hit", "clip": {"length": 0.4},
        "transitions": [{"to": "Empty", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]}],
     "anyState": [{"to": "Hit", "conditions": [{"parameter": "Hit", "mode": "If"}], "duration": 0.05}]},
    {"name": "Other",
     "states": [
       {"name": "Idle"},
       {"name": "Moved", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 0}]}],
     "anyState": [{"to": "Moved", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 0,
                   "canTransitionToSelf": false}]}
  ]
})";

// Writes events and IK calls into one list, so tests can check their order relative to each other
// as well as their number. The log pointer must be set before the first frame, since both
// callbacks use it without a null check.
struct Recorder : AnimatorEventsListener {
    std::vector<std::string>* log = nullptr;
    void OnAnimationEvent(const AnimationEvent& e) override {
        log->push_back("event:" + e.functionName);
        // The base handler is still called, so recording an event does not replace the listener's
        // ordinary handling of it.
        AnimatorEventsListener::OnAnimationEvent(e);
    }
    void OnAnimatorIK(int layer) override { log->push_back("ik:" + std::to_string(layer)); }
};

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        controller = AnimatorController::FromJsonText(kController, "Test");
        ASSERT_TRUE(controller);
        // The streamed message is evaluated only when the assertion fails, so front() is not
        // reached on an empty list.
        ASSERT_TRUE(controller->problems.empty()) << controller->problems.front();
        object = SceneObject::Create("Soldier");
        animator = object->AddComponent<Animator>();
        animator->SetController(controller);
        recorder = object->AddComponent<Recorder>();
        // Connected before any test runs a frame, because the first update may already call the
        // recorder.
        recorder->log = &log;
    }
    void TearDown() override { EngineTest::TearDown(); }

    // Compares whole entries, so the kind prefix is part of the key: "event:Half" counts, "Half"
    // does not.
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
    // Expects the full path with the layer name in front, such as "Base Layer.A". During a fade
    // this is still the state being left; the target is read through GetNextAnimatorStateInfo.
    bool Current(int layer, const std::string& fullPath) const {
        return animator->GetCurrentAnimatorStateInfo(layer).fullPathHash == Animator::StringToHash(fullPath);
    }

    std::shared_ptr<AnimatorController> controller;
    SceneObject* object = nullptr;
    Animator* animator = nullptr;
    Recorder* recorder = nullptr;
    // Recorder holds a raw pointer to this list. The fixture's members outlive TearDown, so a
    // callback made during teardown still has somewhere to write.
    std::vector<std::string> log;
};

TEST_F(AnimatorTest, TriggerIsConsumedByTheFirstTransitionThatTestsIt) {
    animator->SetTrigger("Go");
    Engine::RunFrames(5);
    // Idle -> A took it; A -> B and the other layer's any-state transition never saw it.
    EXPECT_TRUE(Current(0, "Base Layer.A"));
    EXPECT_TRUE(Current(2, "Other.Idle"));
    // GetBool on a trigger tells whether it is still pending, so false here means that a
    // transition has consumed it.
    EXPECT_FALSE(animator->GetBool("Go"));

    // Set and reset with no frame in between: no transition gets to test the trigger, so A must
    // not move on to B.
    animator->SetTrigger("Go");
    animator->ResetTrigger("Go");
    Engine::RunFrames(3);
    EXPECT_TRUE(Current(0, "Base Layer.A"));

    animator->SetTrigger("Go");
    Engine::Step();
    EXPECT_TRUE(Current(0, "Base Layer.B"));
    // B tests no trigger: the next one passes to the other layer, which consumes it once.
    animator->SetTrigger("Go");
    // More than one frame is run on purpose. Moved has its own "Go" transition back to Idle, so a
    // trigger left pending after the any-state entry would carry the layer out of Moved again.
    Engine::RunFrames(3);
    EXPECT_TRUE(Current(0, "Base Layer.B"));
    EXPECT_TRUE(Current(2, "Other.Moved"));
    EXPECT_FALSE(animator->GetBool("Go"));
}

TEST_F(AnimatorTest, EventFiresOncePerLoopAndAgainOnCrossFadeIntoThePlayingState) {
    // 180 frames are 3.0 s, which pass 0.5, 1.5 and 2.5, hence three events.
    Engine::RunFrames(180);  // three loops of Idle
    EXPECT_EQ(Count("event:Half"), 3);
    Engine::RunFrames(36);  // 3.6: past the fourth
    EXPECT_EQ(Count("event:Half"), 4);

    // Fading into the state that already plays starts a second pass of it from 0 beside the old
    // one. The fade lasts 15 frames, taking the old pass from 3.6 to 3.85 while the new one only
    // reaches 0.25.
    animator->CrossFadeInFixedTime("Idle", 0.25f, 0);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Base Layer.Idle"));
    // The fade was requested by a call, so it must not be reported as coming from the any-state
    // node.
    EXPECT_FALSE(animator->GetAnimatorTransitionInfo(0).anyState);
    Engine::RunFrames(20);  // the old pass ends the fade at 3.85 without reaching 4.5
    EXPECT_EQ(Count("event:Half"), 4);
    EXPECT_FALSE(animator->IsInTransition(0));
    Engine::RunFrames(20);  // the restarted pass reaches 0.5
    EXPECT_EQ(Count("event:Half"), 5);
}

TEST_F(AnimatorTest, EventsOfOneLongUpdateArriveInTimeOrder) {
    animator->Play("Ticks", 0, 0);
    // One update covers more than two loops. The events are due at 0, 0.2, 0.7, 1.0, 1.2, 1.7, 2.0
    // and 2.2, and the next at 2.7 is out of reach, which gives eight. The controller lists them
    // as Late, Early, Start, so delivery cannot simply follow the listed order.
    animator->Update(2.3f);
    std::vector<std::string> events;
    // The log may hold "ik:" entries too. rfind with position 0 is a prefix test, and 6 is the
    // length of "event:".
    for (auto& e : log)
        if (e.rfind("event:", 0) == 0) events.push_back(e.substr(6));
    EXPECT_EQ(events, (std::vector<std::string>{"Start", "Early", "Late", "Start", "Early", "Late", "Start", "Early"}));
}

TEST_F(AnimatorTest, EventsAreDeliveredBeforeTheIkPassOfIkLayersOnly) {
    auto* poser = SceneObject::Create("Hand");
    // The second argument ties the step to an owner object: destroying the poser further down must
    // end the step without a RemovePostIk call.
    AnimatorSystem::Get().AddPostIk([&] { log.push_back("post"); }, poser);
    Engine::RunFrames(31);  // Idle reaches 0.5 on frame 30 or 31
    auto half = std::find(log.begin(), log.end(), "event:Half");
    ASSERT_NE(half, log.end());
    // Both following entries must exist before they are read below.
    ASSERT_LT(half + 2, log.end());
    EXPECT_EQ(*(half + 1), "ik:0");
    EXPECT_EQ(*(half + 2), "post");
    DestroyImmediate(poser);
    Engine::Step();
    // The post step ran in the 31 frames before its owner was destroyed. The recorder also ran in
    // the frame after that, hence 32 IK calls against 31.
    EXPECT_EQ(Count("post"), 31);  // gone with its owner
    EXPECT_EQ(Count("ik:0"), 32);
    // Layers 1 and 2 do not set ikPass in the controller, so they get no IK callback although they
    // are updated.
    EXPECT_EQ(Count("ik:1"), 0);
    EXPECT_EQ(Count("ik:2"), 0);
}

namespace {
// Counts IK callbacks. With the test controller only layer 0 has an IK pass, so the count grows by
// one for each frame in which the component is called.
struct IkCounter : AnimatorEventsListener {
    int count = 0;
    std::function<void()> once;  // run at the first IK pass
    void OnAnimatorIK(int) override {
        ++count;
        // The action is moved out of the member before it runs. It may therefore destroy this
        // component without destroying the function being executed, and nothing touches the object
        // afterwards. It also means that the action runs once and must be assigned again for
        // another use.
        if (auto action = std::exchange(once, nullptr)) action();
    }
};
}  // namespace

TEST_F(AnimatorTest, AnUpdateMayDestroyAndCreateAnimatorsWhileTheyAreUpdated) {
    auto make = [&](const char* name) {
        auto* o = SceneObject::Create(name);
        o->AddComponent<Animator>()->SetController(controller);
        return o->AddComponent<IkCounter>();
    };
    IkCounter* first = object->AddComponent<IkCounter>();  // the fixture's animator updates first
    IkCounter* doomed = make("Doomed");
    IkCounter* after = make("After");
    IkCounter* late = nullptr;
    // Runs in the middle of the first animator's IK pass. It removes an animator that is still
    // waiting for its turn and adds a new one, so the system's list shrinks and grows while it is
    // being walked.
    first->once = [&] {
        DestroyImmediate(doomed->gameObject());
        late = make("Late");
    };
    Engine::Step();
    EXPECT_EQ(first->count, 1);
    EXPECT_EQ(after->count, 1) << "the animator after the destroyed one is still updated";
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->count, 0) << "one made during the pass starts next frame";
    Engine::Step();
    EXPECT_EQ(first->count, 2);
    EXPECT_EQ(after->count, 2);
    EXPECT_EQ(late->count, 1);
}

// A receiver that destroys its animator's object stops the pass there: the receivers after it on that object
// are not called (they are gone), and the animators after it still update.
TEST_F(AnimatorTest, AnIkHookMayDestroyItsOwnAnimator) {
    auto* o = SceneObject::Create("Doomed");
    o->AddComponent<Animator>()->SetController(controller);
    // The order of adding matters: killer is called before next, so destroying the object from
    // killer must keep the pass from reaching next.
    IkCounter* killer = o->AddComponent<IkCounter>();
    IkCounter* next = o->AddComponent<IkCounter>();
    int nextCalls = 0;
    next->once = [&] { ++nextCalls; };
    auto* after = SceneObject::Create("After");
    after->AddComponent<Animator>()->SetController(controller);
    IkCounter* afterCounter = after->AddComponent<IkCounter>();
    Engine::Step();
    EXPECT_EQ(nextCalls, 1);
    // Armed only after a complete frame, so the receivers have already been listed once when the
    // object disappears.
    killer->once = [o] { DestroyImmediate(o); };
    // The first frame used up the earlier action. It is armed again so that a call to the
    // destroyed receiver would raise nextCalls to 2.
    next->once = [&] { ++nextCalls; };
    Engine::Step();
    EXPECT_EQ(nextCalls, 1);
    EXPECT_EQ(afterCounter->count, 2);
    Engine::Step();
    EXPECT_EQ(afterCounter->count, 3);
}

// The pass keeps its list of IK receivers between frames: one added, switched off or removed later must
// still be seen, and post-IK steps may remove themselves or add others while they run.
TEST_F(AnimatorTest, TheIkPassFollowsReceiversAddedDisabledAndRemovedAndPostStepsChangingTheirList) {
    Engine::Step();
    EXPECT_EQ(Count("ik:0"), 1);
    IkCounter* added = object->AddComponent<IkCounter>();
    Engine::Step();
    EXPECT_EQ(added->count, 1) << "added after the pass had listed the receivers";
    added->SetEnabled(false);
    Engine::Step();
    EXPECT_EQ(added->count, 1);
    added->SetEnabled(true);
    Destroy(recorder);
    Engine::Step();  // the recorder still answers this frame, gone at its end
    Engine::Step();
    // Five frames have run. The recorder answered frames 1 to 4, since Destroy takes effect at the
    // end of the frame. The added counter answered frames 2, 4 and 5, having been disabled in
    // frame 3.
    EXPECT_EQ(Count("ik:0"), 4);
    EXPECT_EQ(added->count, 3);

    std::vector<std::string> steps;
    // Declared apart from the AddPostIk call because the lambda needs its own id, which is known
    // only once that call has returned. It is captured by reference for that reason.
    int self = 0;
    self = AnimatorSystem::Get().AddPostIk([&] {
        steps.push_back("self");
        AnimatorSystem::Get().RemovePostIk(self);
        AnimatorSystem::Get().AddPostIk([&] { steps.push_back("added"); });
    });
    AnimatorSystem::Get().AddPostIk([&] { steps.push_back("next"); });
    // In the first frame "self" removes itself, which must not make the pass skip "next", and the
    // step it adds waits for the following frame. That second frame runs "next" and then "added".
    Engine::Step();
    Engine::Step();
    EXPECT_EQ(steps, (std::vector<std::string>{"self", "next", "next", "added"}));
}

TEST_F(AnimatorTest, StateNamesResolveLayerPathFirstThenShortName) {
    struct Case {
        const char* name;
        // Two states have the short name Idle, so the plain "Idle" has to match the path directly
        // under the layer before short names are tried. "Sit" has no such path and is found by its
        // short name, inside Cover.
        const char* expected;
    } cases[] = {{"Idle", "Base Layer.Idle"},
                 {"Sit", "Base Layer.Cover.Sit"},
                 {"Cover.Idle", "Base Layer.Cover.Idle"},
                 {"MoveMachine.MoveLoop", "Base Layer.MoveMachine.MoveLoop"},
                 {"Base Layer.Cover.Idle", "Base Layer.Cover.Idle"}};
    for (auto& c : cases) {
        animator->Play(c.name, 0, 0);
        EXPECT_TRUE(Current(0, c.expected)) << c.name;
    }
    // Short-name tests compare the short name only.
    animator->Play("Cover.Idle", 0, 0);
    // IsName also accepts a full path, as the cross-fade test shows. The short name alone cannot
    // tell Cover.Idle from Idle; Current can, because it compares full paths.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Idle"));
}

TEST_F(AnimatorTest, UnknownStateNameLogsAndChangesNothing) {
    // Starts from a state and a time that are not the defaults, so that a failed call falling back
    // to Idle or to time 0 would be noticed.
    animator->Play("B", 0, 0.25f);
    LogCapture capture;
    animator->Play("Nope", 0);
    animator->CrossFadeInFixedTime("Nope", 0.2f, 0);
    animator->CrossFade("Nope", 0.1f);
    // The state exists here, but the controller has three layers, so index 7 is what gets refused.
    // Together with the three unknown names this makes four warnings.
    animator->Play("Idle", 7);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'Nope'"));
    EXPECT_TRUE(Current(0, "Base Layer.B"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, CurveReachesExactlyOneAtClipEndAndBlendsDuringTransition) {
    animator->Play("Out", 0, 0);
    // 15 frames are 0.25 s, half of the 0.5 s clip, so the curve is midway between its keys 0 and
    // 1.
    Engine::RunFrames(15);
    float mid = animator->GetFloat("LookOutValueA");
    EXPECT_GT(mid, 0.3f);
    EXPECT_LT(mid, 0.7f);
    Engine::RunFrames(30);
    // 45 frames are 0.75 s, past the end of a clip that does not loop. The curve holds its last
    // key, compared exactly, while normalizedTime runs on to about 1.5.
    EXPECT_EQ(animator->GetFloat("LookOutValueA"), 1.0f);
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);

    animator->CrossFadeInFixedTime("Back", 0.2f, 0);
    // Out holds 1 and Back is 0 throughout, so halfway through the 0.2 s fade the blend is 0.5.
    // Ten more frames pass the end of the fade, and the value must then be exactly 0.
    Engine::RunFrames(6);  // 0.1 s: half way
    EXPECT_NEAR(animator->GetFloat("LookOutValueA"), 0.5f, 0.01f);
    Engine::RunFrames(10);
    EXPECT_EQ(animator->GetFloat("LookOutValueA"), 0.0f);
}

TEST_F(AnimatorTest, TransitionsByConditionExitTimeAndAnyState) {
    animator->SetBool("IsMove", true);
    Engine::Step();
    ASSERT_TRUE(animator->IsInTransition(0));
    // The transition names the nested machine MoveMachine, not a state, and lands in its
    // MoveStart.
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).fullPathHash, Animator::StringToHash("Base Layer.MoveMachine.MoveStart"));
    EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).duration, 0.1f);
    Engine::RunFrames(6);
    EXPECT_TRUE(Current(0, "Base Layer.MoveMachine.MoveStart"));
    EXPECT_TRUE(Engine::RunUntil([&] { return Current(0, "Base Layer.MoveMachine.MoveLoop"); }, 60));
    // The clip's 0.5 s and the 0.1 s fade add up to 0.6 s, so the lower limit leaves some room for
    // frame steps.
    EXPECT_GE(Time::time(), 0.55f);  // exit time 1 of a 0.5 s clip, plus the fade

    EXPECT_EQ(animator->GetLayerIndex("HitLayer"), 1);
    EXPECT_EQ(animator->GetLayerIndex("Nope"), -1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
    animator->SetLayerWeight(1, 0.825f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.825f);
    animator->SetTrigger("Hit");
    Engine::Step();
    EXPECT_TRUE(animator->IsInTransition(1));
    EXPECT_TRUE(animator->GetAnimatorTransitionInfo(1).anyState);
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(1).IsName("Hit"));
    // Ten frames are about 0.17 s: past the 0.05 s fade into Hit, but well before its exit at 0.4
    // s.
    Engine::RunFrames(10);
    EXPECT_TRUE(Current(1, "HitLayer.Hit"));
    EXPECT_TRUE(Engine::RunUntil([&] { return Current(1, "HitLayer.Empty"); }, 60));
    EXPECT_EQ(animator->layerCount(), 3);
}

TEST_F(AnimatorTest, ParametersTypesAndDefaults) {
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveValue"), 0.25f);
    EXPECT_EQ(animator->GetInteger("ShelterType"), 2);
    animator->SetInteger("ShelterType", 1);
    animator->SetFloat("MoveValue", 0.75f);
    // Set before the log capture starts, so it has no part in the warning count below; only the
    // unchanged value is checked.
    animator->SetFloat(Animator::StringToHash("MoveValue"), std::numeric_limits<float>::infinity());  // ignored
    EXPECT_EQ(animator->GetInteger("ShelterType"), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveValue"), 0.75f);
    LogCapture capture;
    animator->SetFloat("ShelterType", 3);  // wrong type
    animator->SetBool("Missing", true);
    animator->SetBool("Missing", true);  // logged once
    EXPECT_EQ(animator->GetInteger("ShelterType"), 1);
    // One warning for the wrong type and one for the missing name, whose second use stays silent.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    animator->SetInteger("ShelterType", 16777217);  // past a float's whole numbers: kept exactly
    EXPECT_EQ(animator->GetInteger("ShelterType"), 16777217);
    // The overload with a damping time and a time step moves the value towards the target a little
    // per call. 200 calls stand for about 3.3 s against a damping time of 0.1 s, enough to bring
    // 0.75 down to almost 0 without running a frame.
    for (int i = 0; i < 200; ++i) animator->SetFloat("MoveValue", 0.0f, 0.1f, 1.0f / 60);
    EXPECT_NEAR(animator->GetFloat("MoveValue"), 0.0f, 1e-3f);
}

// A goal set in the IK pass is answered until the next update; one not set answers its bone's pose as it is
// when asked (the root's without a bone), and every update clears the weights.
struct HandGoalSetter : SceneComponent {
    Vector3 at{1, 2, 3};
    bool set = true;
    void OnAnimatorIK(int) override {
        // Leaves the goal untouched, so the test sees what the update itself did to weight and
        // position.
        if (!set) return;
        auto* a = GetComponent<Animator>();
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.5f);
        a->SetIKPosition(AvatarIKGoal::LeftHand, at);
    }
};

TEST_F(AnimatorTest, IkGoalsAnswerWhatWasSetElseTheirBoneAsItStands) {
    object->transform()->SetPosition({0, 0, 5});
    Transform* hand = SceneObject::Create("Hand")->transform();
    hand->SetParent(object->transform(), false);
    hand->SetLocalPosition({0.3f, 1, 0});
    animator->SetGoalBone(AvatarIKGoal::LeftHand, hand);
    auto* setter = object->AddComponent<HandGoalSetter>();
    Engine::Step();
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.5f);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), Vector3(0, 0, 5)) << "no bone: the root";

    setter->set = false;
    Engine::Step();
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);
    // The root at (0, 0, 5) plus the hand's local (0.3, 1, 0). The root has no rotation here, so
    // the offsets simply add up.
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(0.3f, 1, 5));
    // No frame runs between the move and the query, so a pose stored at the last update would
    // still answer z = 5.
    object->transform()->SetPosition({0, 0, 7});
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(0.3f, 1, 7)) << "read when asked";
    EXPECT_EQ(animator->GetIKRotation(AvatarIKGoal::LeftHand), hand->rotation());

    // A bone moved out from under the root is still its goal's; a destroyed one leaves the root's pose.
    hand->SetParent(nullptr, true);
    Engine::Step();
    EXPECT_EQ(animator->GoalBone(AvatarIKGoal::LeftHand), hand);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(0.3f, 1, 7));
    hand->SetParent(object->transform(), true);
    Engine::Step();
    // Again no frame follows, so the goal must notice the destroyed bone at the moment it is
    // asked.
    DestroyImmediate(hand->gameObject());
    EXPECT_EQ(animator->GoalBone(AvatarIKGoal::LeftHand), nullptr);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(0, 0, 7));
}

TEST_F(AnimatorTest, RootMotionIsReadableWithoutBeingApplied) {
    object->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    animator->Play("MoveMachine.MoveLoop", 0, 0);
    Engine::Step();
    // The clip moves along its own +z at 2 units per second. The root is turned 90 degrees about
    // y, so the motion appears on world x, 2/60 for one frame.
    EXPECT_NEAR(animator->deltaPosition().x, 2.0f / 60, 1e-4f);
    EXPECT_EQ(object->transform()->position(), Vector3::zero());
    animator->applyRootMotion = true;
    Engine::RunFrames(60);
    // 60 frames at 2 units per second make 2.0. The frame before the switch would add another
    // 0.033 if it were applied late, which the tolerance of 0.01 would catch.
    EXPECT_NEAR(object->transform()->position().x, 2.0f, 1e-2f);
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotAdvance) {
    animator->SetEnabled(false);
    Engine::RunFrames(10);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    animator->SetEnabled(true);
    animator->speed = 2;
    Engine::RunFrames(15);
    // 15 frames are 0.25 s, doubled by the speed to 0.5 of the one-second Idle clip. The ten
    // disabled frames must not be made up for.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, OverrideControllerKeepsStateAndReplacesClips) {
    animator->Play("Out", 0, 0.5f);
    animator->SetInteger("ShelterType", 3);
    AnimationClip longer;
    // Replacements are matched by clip name, not by state name, so this must equal the name given
    // to the clip of Out in the controller.
    longer.name = "OutClip";
    longer.length = 2;
    auto o = AnimatorOverrideController::Create(controller, {longer});
    animator->SetController(o);
    // Checked without running a frame: swapping the controller itself must keep the current state
    // and the parameter values, not return to the default state.
    EXPECT_TRUE(Current(0, "Base Layer.Out"));
    EXPECT_EQ(animator->GetInteger("ShelterType"), 3);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 2.0f);
    EXPECT_TRUE(o->problems.empty());
    // The replacement has no curve, so the parameter is left alone.
    animator->SetFloat("LookOutValueA", 0.3f);
    Engine::Step();
    EXPECT_FLOAT_EQ(animator->GetFloat("LookOutValueA"), 0.3f);
}

TEST_F(AnimatorTest, ControllersLoadFromFilesAndBadOnesAreRefused) {
    TempFolder folder;
    // Each temporary stream is closed at the end of its statement, so the file is complete before
    // Load reads it.
    std::ofstream(folder / "Humanoid.json") << kController;
    std::ofstream(folder / "Dual.json") << R"({"$override": "Humanoid", "clips": {"IdleClip": {"length": 2, "loop": true}}})";
    std::ofstream(folder / "Broken.json") << "{ not json";
    // The root folder is static and outlives the test, so the old value is kept to be put back at
    // the end.
    std::string oldRoot = AnimatorController::Root();
    AnimatorController::SetRoot(folder.Path().string());
    LogCapture capture;
    auto humanoid = AnimatorController::Load("Humanoid");
    auto dual = AnimatorController::Load("Dual");
    ASSERT_TRUE(humanoid);
    ASSERT_TRUE(dual);
    // A second load returns the same object, not an equal copy. The override points to that shared
    // object for its structure and carries its own clip list, where IdleClip is 2 s long in place
    // of 1.
    EXPECT_EQ(AnimatorController::Load("Humanoid"), humanoid);
    EXPECT_EQ(dual->structure(), humanoid.get());
    EXPECT_FLOAT_EQ(dual->clips[dual->FindClip("IdleClip")].length, 2.0f);
    EXPECT_FALSE(AnimatorController::Load("Broken"));
    EXPECT_FALSE(AnimatorController::Load("Missing"));
    EXPECT_FALSE(AnimatorController::Load("../Humanoid"));
    // One error for each of the three refused names; the two good loads add none.
    EXPECT_EQ(capture.Count(LogLevel::Error), 3);
    // Empties the cache before the root is restored, so a later Load of the same name is not
    // answered with a controller from the temporary folder.
    AnimatorController::UnloadAll();
    AnimatorController::SetRoot(oldRoot);
}

TEST_F(AnimatorTest, ValidatorReportsEachGap) {
    AnimatorContract contract;
    contract.layers = {{"Base Layer", 0}, {"HitLayer", 1}, {"Recoil", 2}};
    // The first three entries use the accepted spellings: full path, path without the layer, and
    // short name. Only "Reload" is absent from the controller.
    contract.states = {{"Base Layer.Idle", 0}, {"MoveMachine.MoveLoop", 0}, {"Sit", 0}, {"Reload", -1}, {"Hit", 1}};
    contract.parameters = {{"MoveValue", AnimatorControllerParameterType::Float},
                           {"IsMove", AnimatorControllerParameterType::Float},
                           {"Hit", AnimatorControllerParameterType::Trigger}};
    contract.events = {"Half", "Throw"};
    auto gaps = AnimatorValidator::Check(*controller, contract);
    // Gaps are compared as an ordered list: layers, then states, parameters and events. Layer 2
    // exists but is called "Other", so "Recoil" counts as missing.
    EXPECT_EQ(gaps, (std::vector<std::string>{"missing layer 'Recoil'", "missing state 'Reload'",
                                              "parameter 'IsMove' is Bool, expected Float",
                                              "no clip fires event 'Throw'"}));

    LogCapture capture;
    // The first transition has a target that does not exist, the second uses "If" on a Float.
    // Neither makes the load fail: the controller is returned and its problems are kept for the
    // validator.
    auto broken = AnimatorController::FromJsonText(R"({"parameters": [{"name": "X", "type": "Float"}],
        "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "transitions": [
            {"to": "Nowhere", "conditions": [{"parameter": "X", "mode": "Greater", "threshold": 1}]},
            {"to": "Idle", "conditions": [{"parameter": "X", "mode": "If"}]}]}]}]})",
                                                   "Broken");
    ASSERT_TRUE(broken);
    // An empty contract asks for nothing, so the two gaps come from the controller's own problems.
    auto brokenGaps = AnimatorValidator::Check(*broken, {});
    ASSERT_EQ(brokenGaps.size(), 2u);
    EXPECT_NE(brokenGaps[0].find("unknown state 'Nowhere'"), std::string::npos);
    EXPECT_NE(brokenGaps[1].find("unfit mode"), std::string::npos);
    // Both faulty transitions were dropped while loading, so the state keeps none that could run.
    EXPECT_TRUE(broken->layers[0].states[0].transitions.empty());
}

TEST_F(AnimatorTest, LegacyPlayerPlaysItsDefaultClipOnce) {
    auto* box = SceneObject::Create("Case");
    auto* legacy = box->AddComponent<LegacyAnimation>();
    AnimationClip open;
    open.name = "Open";
    open.length = 0.5f;
    // The event time is a fraction of the clip, not seconds: 1.0 is the end of this 0.5 s clip,
    // where the event must still fire.
    open.events.push_back({1.0f, "End"});
    legacy->AddClip(open);
    legacy->clip = "Open";
    auto* listener = box->AddComponent<AnimatorEventsListener>();
    std::vector<std::string> heard;
    listener->Event.AddListener([&](std::string key) { heard.push_back(key); });
    // Play has not been called; the default clip starts by itself in the first frame.
    Engine::Step();
    EXPECT_TRUE(legacy->isPlaying());
    // 41 frames in all are about 0.68 s, past the 0.5 s clip. It has stopped by then, and the
    // single "End" shows that it did not loop.
    Engine::RunFrames(40);
    EXPECT_FALSE(legacy->isPlaying());
    EXPECT_EQ(heard, std::vector<std::string>{"End"});
    EXPECT_FALSE(legacy->Play("Nope"));
    EXPECT_TRUE(legacy->Play());
    EXPECT_TRUE(legacy->IsPlaying("Open"));
}

}  // namespace
