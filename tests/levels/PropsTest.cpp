// Level props and areas: the trigger's single occupant, the area controller's contained state, the doors'
// easing, the grass grid, a props scatter that cannot hang, and the one-time cinematic intro.
#include "support/EngineFixture.h"

#include "actors/cameras/MainCamera.h"
#include "levels/CinematicSequence.h"
#include "levels/props/GarageDoor.h"
#include "levels/props/EnvironmentPropsPlacer.h"
#include "levels/props/GrassPlacer.h"
#include "levels/props/LocationAreaController.h"
#include "levels/props/TriggerEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

// Adds nothing to EngineTest but a name, so the tests in this file are grouped under PropsTest;
// each one builds the objects it needs in its own body.
class PropsTest : public EngineTest {};

namespace {
// The tag goes on the parent while the collider sits on an untagged child, so a trigger matches
// the body only if it looks from the collider up to its parent. The collider returned is the
// child's, and the whole body is reached through its root.
Collider* Body(const char* name, const char* tag) {
    auto* o = SceneObject::Create(name);
    o->tag = tag;
    auto* part = SceneObject::Create("Part", o->transform());
    return part->AddComponent<BoxCollider>();
}
}  // namespace

TEST_F(PropsTest, ATaggedTriggerHoldsOneOccupantAndFreesADestroyedOne) {
    auto* trigger = SceneObject::Create("Trigger")->AddComponent<TriggerEvent>();
    trigger->TargetTag = "Player";
    int enters = 0, exits = 0;
    trigger->EnterEvent.AddListener([&] { ++enters; });
    trigger->ExitEvent.AddListener([&] { ++exits; });
    Collider* first = Body("First", "Player");
    Collider* second = Body("Second", "Player");
    Collider* stranger = Body("Stranger", "Untagged");
    // The stranger goes first on purpose: with the wrong tag it must neither raise the event nor
    // take the place. Then first is let in, and second is turned away because the place is held,
    // which leaves the count at 1.
    trigger->OnTriggerEnter(stranger);
    trigger->OnTriggerEnter(first);
    trigger->OnTriggerEnter(second);
    EXPECT_EQ(enters, 1);
    // Second has the right tag but was not the occupant, so its leaving must not be reported or
    // free the place. Only the exit of first brings the count to 1.
    trigger->OnTriggerExit(second);
    EXPECT_EQ(exits, 0);
    trigger->OnTriggerExit(first);
    EXPECT_EQ(exits, 1);

    // First comes in again, which makes 2 entries. It is then destroyed without an exit call, so
    // second can make the third entry only if the trigger notices that its occupant is gone.
    trigger->OnTriggerEnter(first);
    // Goes up to the root because the collider is on the child part. The object is gone before the
    // next line runs, and first must not be used after this.
    DestroyImmediate(first->transform()->root()->gameObject());
    trigger->OnTriggerEnter(second);
    EXPECT_EQ(enters, 3);

    // Untagged: every entry counts, no exit is reported.
    auto* open = SceneObject::Create("Open")->AddComponent<TriggerEvent>();
    int openEnters = 0, openExits = 0;
    open->EnterEvent.AddListener([&] { ++openEnters; });
    open->ExitEvent.AddListener([&] { ++openExits; });
    // TargetTag is left at its default here. Two entries with no exit between them give 2, where a
    // tagged trigger would have held at 1, and the stranger's tag makes no difference.
    open->OnTriggerEnter(second);
    open->OnTriggerEnter(stranger);
    open->OnTriggerExit(second);
    EXPECT_EQ(openEnters, 2);
    EXPECT_EQ(openExits, 0);
}

TEST_F(PropsTest, TheAreaIsContainedWhileAnyTrackerIsInAnActiveBox) {
    SceneObject* boxObject = nullptr;
    LocationAreaController* area = nullptr;
    {
        CreationBatch batch;  // the box is sized before it builds itself
        auto* controllerObject = SceneObject::Create("Area");
        // Being a child of the controller's object is the only link made here between the box and
        // the area.
        boxObject = SceneObject::Create("Box", controllerObject->transform());
        boxObject->AddComponent<LocationAreaBounds>()->Size = {4, 4, 4};
        area = controllerObject->AddComponent<LocationAreaController>();
    }
    // Records every update rather than the last one, so comparing the whole list also catches an
    // event raised twice for the same state.
    std::vector<bool> states;
    area->ContainedStateUpdateEvent.AddListener([&](bool s) { states.push_back(s); });
    auto* a = SceneObject::Create("A")->AddComponent<LocationAreaTrackable>();
    auto* b = SceneObject::Create("B")->AddComponent<LocationAreaTrackable>();
    a->transform()->SetPosition({1, 0, 0});
    b->transform()->SetPosition({-1, 0, 0});
    // A little over a second at 60 frames a second, which has to be long enough for the area's
    // next check to run. Both trackers stand one unit from the centre of a box of size 4, yet the
    // list must hold a single true.
    Engine::RunFrames(70);
    EXPECT_EQ(states, std::vector<bool>{true});
    // Ten units out is well clear of the box, while b stays at -1.
    a->transform()->SetPosition({10, 0, 0});
    Engine::RunFrames(70);
    EXPECT_EQ(states, std::vector<bool>{true}) << "one tracker is still inside";
    // Disabling the only box that holds the other: the next check leaves.
    boxObject->GetComponent<LocationAreaBounds>()->SetEnabled(false);
    Engine::RunFrames(70);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_FALSE(area->IsContainedAnyTracker());
    a->gameObject()->SetActive(false);
    b->gameObject()->SetActive(false);
}

TEST_F(PropsTest, AGarageDoorClosesByATenthOfTheRestEachFrame) {
    auto* door = SceneObject::Create("Door")->AddComponent<GarageDoor>();
    door->Open = {0, 0, 0};
    door->Closed = {0, 2, 0};
    door->MoveSpeed = 5;
    door->State = 0;
    Engine::RunFrames(2);
    door->SetState(1);
    // At 50 frames a second, 5 x 0.02 = a tenth.
    const float dt = 0.02f;
    // Starts from the door's own value, so the comparison does not depend on where the two frames
    // above left it.
    float expected = door->currentState;
    for (int i = 0; i < 5; ++i) {
        door->currentState += (door->State - door->currentState) * Mathf::Clamp01(door->MoveSpeed * dt);
        // Starting from 0 the values run 0.1, 0.19, 0.271, 0.3439 and 0.40951: the steps shrink as
        // the rest does, so the value nears 1 without jumping to it.
        expected += (1 - expected) * 0.1f;
        EXPECT_NEAR(door->currentState, expected, 1e-5f);
    }
}

TEST_F(PropsTest, GrassFillsItsGridAndAScatterOverNothingGivesUp) {
    auto* placer = SceneObject::Create("Grass")->AddComponent<GrassPlacer>();
    // The template builds each tuft under the parent it is handed, which is why counting the
    // placer's children counts the tufts.
    placer->GrassTemplate = ObjectTemplate("Tuft", "test-tuft", [](Transform* parent) { return SceneObject::Create("Tuft", parent); });
    Engine::RunFrames(2);
    // The test sets nothing but the template, so 25 comes from the placer's default grid and
    // changes if those defaults do.
    EXPECT_EQ(placer->transform()->children().size(), 25u);

    auto* scatter = SceneObject::Create("Scatter")->AddComponent<EnvironmentPropsPlacer>();
    // A bare object without a collider, so there is no ground for a rock to land on.
    scatter->TargetPlacement = SceneObject::Create("NoGroundHere");
    scatter->Templates.push_back(ObjectTemplate("Rock", "test-rock", [](Transform* parent) { return SceneObject::Create("Rock", parent); }));
    scatter->Count = 5;
    // Five rocks are asked for and none can be placed. That the call returns at all matters as
    // much as the 0: a loop that ran until Count was reached would hang here.
    EXPECT_EQ(scatter->Place(), 0);
}

namespace {
// The pointers belong to the scene, not to this struct, and are stale once the scene's objects are
// destroyed.
struct Intro {
    CinematicSequence* sequence = nullptr;
    std::vector<CinematicCameraTarget*> points;
    int completes = 0;
};
// Puts the camera in the scene before the sequence. Each point goes into both lists in the same
// order, so points[i] is the i-th target of the sequence.
Intro MakeIntro(int points) {
    auto* cameraObject = SceneObject::Create("MainCamera");
    cameraObject->AddComponent<MainCamera>();
    Intro intro;
    intro.sequence = SceneObject::Create("Intro")->AddComponent<CinematicSequence>();
    for (int i = 0; i < points; ++i) {
        auto* p = SceneObject::Create("Point" + std::to_string(i))->AddComponent<CinematicCameraTarget>();
        p->Duration = 1;
        intro.points.push_back(p);
        intro.sequence->CinematicTargets.push_back(p);
    }
    return intro;
}
}  // namespace

TEST_F(PropsTest, TheIntroShowsEachPointOnceAndIsSkippedOnceSeen) {
    Intro intro = MakeIntro(2);
    // Added here and not in MakeIntro, because the listener holds a reference to this variable and
    // a local inside MakeIntro might not be the same object.
    intro.sequence->OnComplete.AddListener([&] { ++intro.completes; });
    // The points last one second each. Frame 10 falls in the first, frame 70 in the second, and by
    // frame 130 both are over.
    Engine::RunFrames(10);
    EXPECT_EQ(MainCamera::GetLastTarget(), intro.points[0]->transform());
    // The key must not be there while the intro is still playing; it is expected only after
    // completion.
    EXPECT_FALSE(PreferenceStore::HasKey("CinematicIntro1"));
    Engine::RunFrames(60);
    EXPECT_EQ(MainCamera::GetLastTarget(), intro.points[1]->transform());
    Engine::RunFrames(60);
    EXPECT_EQ(intro.completes, 1);
    EXPECT_TRUE(PreferenceStore::HasKey("CinematicIntro1"));

    // Seen (even stored as 0): the continuation comes at once and the camera is not moved.
    PreferenceStore::SetInt("CinematicIntro1", 0);
    // Clears away the first camera, sequence and points, so the stored key is what carries over
    // into the second run.
    for (SceneObject* o : AllSceneObjects())
        if (!o->ParentObject()) DestroyImmediate(o);
    Intro again = MakeIntro(2);
    again.sequence->OnComplete.AddListener([&] { ++again.completes; });
    // Two frames are far too few for two points of a second each, so a completion by now means the
    // intro was passed over, not played.
    Engine::RunFrames(2);
    EXPECT_EQ(again.completes, 1);
    EXPECT_NE(MainCamera::GetLastTarget(), again.points[0]->transform());
}

TEST_F(PropsTest, AnIntroWithoutPointsCompletesAtOnce) {
    Intro intro = MakeIntro(0);
    intro.sequence->OnComplete.AddListener([&] { ++intro.completes; });
    // With no point to wait for, the sequence still has to complete exactly once and store its
    // key, so an empty intro counts as seen too.
    Engine::RunFrames(3);
    EXPECT_EQ(intro.completes, 1);
    EXPECT_TRUE(PreferenceStore::HasKey("CinematicIntro1"));
}
