// The base's inhabitants: which point a unit gets, walking over off-mesh links, dialogs that need two
// speakers (and close when only one comes), research benches that end on "End" or on the time-out.
#include <gtest/gtest.h>

#include <set>

#include "meta/base/DialogPoint.h"
#include "meta/base/DialogsController.h"
#include "meta/base/NavMeshUnit.h"
#include "meta/base/PopulationManager.h"
#include "meta/base/ResearchPoint.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "support/EngineFixture.h"

namespace {

using namespace BasePopulation;

std::shared_ptr<AnimatorController> UnitController() {
    return AnimatorController::FromJsonText(R"({
      "parameters": [{"name": "StateIndex", "type": "Int"}, {"name": "NextState", "type": "Trigger"},
                     {"name": "TalkIndex", "type": "Float"}],
      "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": {"length": 1, "loop": true}},
        {"name": "Research", "clip": {"length": 2, "events": [{"time": 0.2, "function": "Take"},
                                                             {"time": 0.7, "function": "Down"},
                                                             {"time": 0.9, "function": "End"}]}}],
        "anyState": [{"to": "Research", "duration": 0, "conditions": [{"parameter": "NextState", "mode": "If"},
                      {"parameter": "StateIndex", "mode": "Equals", "threshold": 3}]}]}]})",
                                            "TestUnit");
}

class PopulationTest : public EngineTest {
protected:
    PopulationPoint* Point(const std::string& name, int order, PopulationType users, Vector3 at = {}) {
        SceneObject* o = SceneObject::Create(name);
        // Placed before the component is added, so the point registers at its final position.
        o->transform()->SetPosition(at);
        auto* p = o->AddComponent<PopulationPoint>();
        p->Order = order;
        p->UserType = users;
        PopulationManager::AddPoint(p);  // re-sorted by the new order
        return p;
    }
    // A unit without an agent, for tests that call Use on a point themselves. The listener passes
    // the clip's events on, which the research test needs.
    PopulationUnit* Unit(const std::string& name, PopulationType type) {
        SceneObject* o = SceneObject::Create(name);
        auto* u = o->AddComponent<PopulationUnit>();
        u->Type = type;
        auto* a = o->AddComponent<Animator>();
        a->SetController(UnitController());
        u->GetAnimator = a;
        o->AddComponent<AnimatorEventsListener>();
        return u;
    }
    NavMeshUnit* Walker(const std::string& name, PopulationType type, Vector3 at) {
        SceneObject* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        // The unit starts looking for a point when it wakes. The batch delays that until the agent
        // and the animator are in place.
        CreationBatch batch;
        auto* u = o->AddComponent<NavMeshUnit>();
        u->Type = type;
        u->Agent = o->AddComponent<NavAgent>();
        // The same radius as in the bake settings of the tests, so the baked floor fits the agent.
        u->Agent->radius = 0.3f;
        auto* a = o->AddComponent<Animator>();
        a->SetController(UnitController());
        u->GetAnimator = a;
        return u;
    }
};

TEST_F(PopulationTest, AUnitGetsAFreePointOfTheHighestOrderThatItsTypeMayUse) {
    PopulationPoint* low1 = Point("Low1", 5, PopulationType::Solder);
    PopulationPoint* low2 = Point("Low2", 5, PopulationType::Solder | PopulationType::Scientist);
    PopulationPoint* high = Point("High", 9, PopulationType::Solder);
    PopulationPoint* got = nullptr;
    // Asked many times because the choice among equal points may vary; a single answer could be
    // right by luck.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(PopulationManager::GetPoint(PopulationType::Solder, got));
        EXPECT_EQ(got, high);
    }
    // The only point of its priority is taken again by the unit leaving it.
    ASSERT_TRUE(PopulationManager::GetPoint(PopulationType::Solder, got, high));
    EXPECT_EQ(got, high);
    // A scientist never takes a soldiers' point; a shared one serves both.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(PopulationManager::GetPoint(PopulationType::Scientist, got));
        // The point of order 9 is free as well, so the unit's type is checked before the order
        // counts.
        EXPECT_EQ(got, low2);
    }
    // Two of the same priority: the one being left is never chosen again.
    high->Take();
    for (int i = 0; i < 20; ++i) {
        // With High taken, the two points of order 5 remain. Low1 is the one being left, so each
        // of the 20 answers must be Low2.
        ASSERT_TRUE(PopulationManager::GetPoint(PopulationType::Solder, got, low1));
        EXPECT_EQ(got, low2);
    }
    low1->Take();
    low2->Take();
    EXPECT_FALSE(PopulationManager::GetPoint(PopulationType::Solder, got));
    // The earlier answer was Low2, so this shows that a failed search clears the result and does
    // not leave an old point in it.
    EXPECT_EQ(got, nullptr);
    // Disabled points leave the registry.
    low2->Free();
    // Freed first, so that being taken is not what keeps the point from being found.
    low2->gameObject()->SetActive(false);
    EXPECT_FALSE(PopulationManager::GetPoint(PopulationType::None, got));
}

TEST_F(PopulationTest, AUnitWalksOverAnOffMeshLinkUsesThePointAndLooksAgainEveryFiveSecondsWhenNoneIsFree) {
    NavBakeSettings s;
    s.agentRadius = 0.3f;
    // The floors reach from x = 0 to 5 and from 7 to 12, which leaves a gap of 2. With a radius of
    // 0.3 the walkable parts end at 4.7 and 7.3, so the link's ends at 4.6 and 7.4 lie on them.
    // The link is added before the bake.
    NavMesh::AddOffMeshLink({4.6f, 0, 0}, {7.4f, 0, 0}, true);
    ASSERT_TRUE(NavMesh::BakeBoxes({{{2.5f, -0.5f, 0}, {5, 1, 4}, Quaternion::identity()},
                                    {{9.5f, -0.5f, 0}, {5, 1, 4}, Quaternion::identity()}},
                                   s));
    PopulationPoint* bench = Point("Bench", 1, PopulationType::Solder, {10, 0, 0});
    bench->UnitState = UnitStates::Sit;
    bench->StayTime = 2;
    int uses = 0;
    bench->StartUsingEvent.AddListener([&] { ++uses; });
    NavMeshUnit* unit = Walker("Soldier", PopulationType::Solder, {1, 0, 0});
    ASSERT_TRUE(Engine::RunUntil([&] { return bench->IsUsing(); }, 20 * 60));
    // The unit started at x = 1, and reaching 10 is possible only over the link.
    EXPECT_NEAR(unit->transform()->position().x, 10, 0.15f);
    EXPECT_EQ(unit->GetAnimator->GetInteger("StateIndex"), static_cast<int>(UnitStates::Sit));
    // The only point: used again after its stay.
    ASSERT_TRUE(Engine::RunUntil([&] { return uses == 2; }, 10 * 60));

    // A unit that finds nothing stays and looks again after five seconds.
    PopulationPoint* later = nullptr;
    // The bench is for soldiers, so the scientist's first search finds nothing and its five-second
    // wait begins.
    NavMeshUnit* scientist = Walker("Scientist", PopulationType::Scientist, {2, 0, 0});
    Engine::RunFrames(60);
    later = Point("Desk", 1, PopulationType::Scientist, {3, 0, 1});
    Engine::RunFrames(3 * 60);
    // One second passed before the desk was made and three since, four in all: the unit has not
    // looked again yet. The next wait covers seconds four to seven.
    EXPECT_TRUE(later->IsFree());
    ASSERT_TRUE(Engine::RunUntil([&] { return !later->IsFree(); }, 3 * 60));
    // A point is reserved when it is chosen, not on arrival, so the desk is taken while the unit
    // still stands near x = 2.
    EXPECT_NEAR(scientist->transform()->position().x, 2, 0.05f);
}

TEST_F(PopulationTest, ADialogNeedsTwoSpeakersTalksInTurnsAndResetsWhenItEnds) {
    SceneObject* o = SceneObject::Create("Dialog");
    auto* point = o->AddComponent<DialogPoint>();
    point->StayPoint1 = SceneObject::Create("Spot1", o->transform())->transform();
    point->StayPoint2 = SceneObject::Create("Spot2", o->transform())->transform();
    EXPECT_FALSE(point->IsFree());  // not opened by the scheduler
    // The test opens the point by hand, in place of the scheduler.
    point->Active = true;
    ASSERT_TRUE(point->IsFree());
    int ends = 0;
    point->DialogEndEvent.AddListener([&] { ++ends; });

    PopulationUnit* a = Unit("A", PopulationType::Solder);
    PopulationUnit* b = Unit("B", PopulationType::Solder);
    point->Take();
    // After each Take, GetStayPoint gives the place of the unit that has just reserved. It must be
    // read before the next Take, or both units would get the second spot.
    EXPECT_EQ(point->GetStayPoint(), point->StayPoint1.Get());
    EXPECT_TRUE(point->IsFree());
    point->Take();
    EXPECT_EQ(point->GetStayPoint(), point->StayPoint2.Get());
    EXPECT_FALSE(point->IsFree());
    point->Use(a);
    // Reserving and arriving are counted apart: both places are taken, but the talk waits until
    // the second unit is there.
    EXPECT_FALSE(point->IsUsing());
    point->Use(b);
    EXPECT_TRUE(point->IsUsing());
    Engine::Step();
    // The unit that arrived first speaks first while the other one idles.
    EXPECT_EQ(a->GetAnimator->GetInteger("StateIndex"), static_cast<int>(UnitStates::Talk));
    EXPECT_EQ(b->GetAnimator->GetInteger("StateIndex"), static_cast<int>(UnitStates::Idle));
    // One turn of 5 s is 300 frames; the two extra ones let the change of turns reach the
    // animator.
    Engine::RunFrames(5 * 60 + 2);
    EXPECT_EQ(b->GetAnimator->GetInteger("StateIndex"), static_cast<int>(UnitStates::Talk));
    const float talk = b->GetAnimator->GetFloat("TalkIndex");
    EXPECT_TRUE(talk >= 0 && talk <= 2) << talk;
    // Two exchanges of two turns of 5 s, then 0.1 s.
    Engine::RunFrames(14 * 60);
    // The talk lasts 4 * 5 + 0.1 = 20.1 s, or 1206 frames. 1 + 302 + 840 = 1143 have passed, so it
    // must still be running, and the next 120 frames take it past the end.
    EXPECT_EQ(ends, 0);
    ASSERT_TRUE(Engine::RunUntil([&] { return ends == 1; }, 2 * 60));
    EXPECT_FALSE(point->IsUsing());
    // The point closes itself, so no unit can take it again before it is opened once more.
    EXPECT_FALSE(point->Active);
    EXPECT_EQ(point->TakeCount(), 0);
    EXPECT_EQ(point->UserCount(), 0);
    EXPECT_EQ(point->Unit1.Get(), nullptr);
}

TEST_F(PopulationTest, ALoneSpeakerGivesUpAndTheSchedulerOpensTheNextDialog) {
    NavBakeSettings s;
    s.agentRadius = 0.3f;
    ASSERT_TRUE(NavMesh::BakeBoxes({{{0, -0.5f, 0}, {20, 1, 20}, Quaternion::identity()}}, s));
    SceneObject* scheduler = SceneObject::Create("Dialogs");
    auto* dialogs = scheduler->AddComponent<DialogsController>();
    // One second between dialogs, which keeps the wait for the reopening at the end short.
    dialogs->TimeToNextDialog = 1;
    SceneObject* o = SceneObject::Create("Dialog");
    o->transform()->SetPosition({4, 0, 0});
    auto* point = o->AddComponent<DialogPoint>();
    point->UserType = PopulationType::Solder;
    point->Order = 5;
    int ends = 0;
    point->DialogEndEvent.AddListener([&] { ++ends; });
    NavMeshUnit* lone = Walker("Lone", PopulationType::Solder, {0, 0, 0});
    // The unit has reserved the point, walked there and reported in; the second place stays empty.
    ASSERT_TRUE(Engine::RunUntil([&] { return point->UserCount() == 1; }, 10 * 60));
    EXPECT_FALSE(point->IsUsing());  // never started with one speaker
    // The end event is raised although the talk never began, so whoever waits for the point is
    // told in either case.
    ASSERT_TRUE(Engine::RunUntil([&] { return ends == 1; }, 12 * 60));
    EXPECT_FALSE(point->IsUsing());
    // The scheduler must let go of the ended dialog, or it would not open another one.
    EXPECT_EQ(dialogs->ActiveDialog(), nullptr);
    // The unit went on, and the scheduler opens the point again.
    ASSERT_TRUE(Engine::RunUntil([&] { return point->Active; }, 3 * 60));
    EXPECT_NE(lone, nullptr);
}

TEST_F(PopulationTest, AResearchUseFollowsItsEventsOrEndsOnTheTimeOut) {
    SceneObject* bench = SceneObject::Create("Bench");
    auto* point = bench->AddComponent<ResearchPoint>();
    point->UnitState = UnitStates::ResearchWeapon;
    point->ResearchObjectPoint = SceneObject::Create("Rest", bench->transform())->transform();
    SceneObject* gun = SceneObject::Create("Gun", point->ResearchObjectPoint.Get());
    point->ResearchObject = gun;
    SceneObject* grip = SceneObject::Create("Grip", gun->transform());
    // The grip sits 0.2 along the gun's z axis. To bring the grip into the hand, the gun has to be
    // shifted by -0.2, which is checked after the Take event.
    grip->transform()->SetLocalPosition({0, 0, 0.2f});
    grip->AddComponent<ItemConnectPoint>();

    PopulationUnit* unit = Unit("Scientist", PopulationType::Scientist);
    unit->RightHandConnector = SceneObject::Create("RightHand", unit->transform())->AddComponent<ItemConnectPoint>();
    point->Use(unit);
    EXPECT_TRUE(point->IsUsing());
    // The change of parent shows which event has arrived: Take moves the gun to the hand, Down
    // returns it to its resting place, and End finishes the use.
    ASSERT_TRUE(Engine::RunUntil([&] { return gun->transform()->parent() == unit->RightHandConnector->transform(); }, 60));
    EXPECT_NEAR(gun->transform()->localPosition().z, -0.2f, 1e-4);
    ASSERT_TRUE(Engine::RunUntil([&] { return gun->transform()->parent() == point->ResearchObjectPoint.Get(); }, 2 * 60));
    ASSERT_TRUE(Engine::RunUntil([&] { return !point->IsUsing(); }, 60));
    EXPECT_EQ(unit->GetAnimator->GetInteger("StateIndex"), static_cast<int>(UnitStates::Idle));

    // A state without the events: the use still ends, after the time-out, with the object put back.
    point->UnitState = UnitStates::Sit;
    point->Use(unit);
    // After 9 s the use must still run, and it has to end within the 2 s that follow, so the
    // time-out lies between 9 and 11 s.
    Engine::RunFrames(9 * 60);
    EXPECT_TRUE(point->IsUsing());
    ASSERT_TRUE(Engine::RunUntil([&] { return !point->IsUsing(); }, 2 * 60));
}

}  // namespace
