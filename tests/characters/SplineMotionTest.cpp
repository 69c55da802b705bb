/*
 * Walks a character with the real humanoid controller and checks how it reaches a way point: along
 * the curve in either direction, or straight when the point is off the spline. SetUp wires hub,
 * motion and animation together and lays a four-point route along x; a test then places the
 * walker, starts a move and steps frames until Arrived. Two listeners count started walks and
 * arrivals, so a test can tell one walk from several.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidMotionSpline.h"
#include "characters/WayPoint.h"
#include "platform/animation/Animation.h"
#include "support/EngineFixture.h"
#include "platform/animation/Spline.h"

// A character with only what the spline motion touches: hub, animator holder and the real controller.
class SplineMotionTest : public EngineTest {
protected:
    Humanoid* hub = nullptr;
    HumanoidMotionSpline* motion = nullptr;
    Animator* animator = nullptr;
    BezierSpline* route = nullptr;
    std::vector<WayPoint*> stops;  // on the route at x = 0, 5, 10, 15
    int moves = 0, arrivals = 0;

    void SetUp() override {
        EngineTest::SetUp();
        auto* o = SceneObject::Create("Walker");
        hub = o->AddComponent<Humanoid>();
        motion = o->AddComponent<HumanoidMotionSpline>();
        auto* model = SceneObject::Create("Model", o->transform());
        animator = model->AddComponent<Animator>();
        animator->SetController(AnimatorController::Load("Humanoid"));
        auto* animation = model->AddComponent<HumanoidAnimation>();
        animation->GetAnimator = animator;
        hub->Motion = motion;
        hub->Animation = animation;
        motion->Owner = hub;
        motion->MoveEvent.AddListener([this] { ++moves; });
        motion->DestinationEvent.AddListener([this] { ++arrivals; });

        route = SceneObject::Create("Route")->AddComponent<BezierSpline>();
        for (int i = 0; i < 4; ++i) {
            BezierPoint* p = route->AddPoint({5.0f * static_cast<float>(i), 0, 0});
            // The way point shares the object of its curve point, which is the arrangement that
            // lets it report its spline and its place on it.
            stops.push_back(p->gameObject()->AddComponent<WayPoint>());
        }
        // Comes after the loop so that the curve is shaped through all four points.
        route->AutoConstructSpline();
    }
    Vector3 Pos() const { return hub->transform()->position(); }
    // The arrival count is needed because ForceStop leaves the same two flags without raising the
    // event. It is never reset, so after a first arrival only the flags tell.
    bool Arrived() const { return motion->IsDestination && !motion->IsMoving && arrivals > 0; }
};

TEST_F(SplineMotionTest, AWayPointKnowsItsSplinePoint) {
    EXPECT_EQ(stops[2]->Spline(), route);
    EXPECT_EQ(stops[2]->SplinePoint(), route->At(2));
    auto* loose = SceneObject::Create("Loose")->AddComponent<WayPoint>();
    EXPECT_EQ(loose->Spline(), nullptr);
    EXPECT_EQ(loose->SplinePoint(), nullptr);
}

TEST_F(SplineMotionTest, ForwardWalkWaitsForTheWalkStatesAndStopsOnItsPointWithoutOvershoot) {
    hub->transform()->SetPosition({0.5f, 0, -2});
    // Standing in a cover pose: the walk waits until layer 0 has left it.
    animator->SetBool("Shelter", true);
    animator->SetInteger("ShelterType", 0);
    Engine::RunFrames(20);
    // Guards the premise: if the cover state were not active here, the wait tested below would
    // prove nothing.
    ASSERT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Stay"));
    animator->SetBool("Shelter", false);

    hub->GoTo(stops[2]);
    const HumanoidAnimation* anim = hub->Animation.Get();
    bool movedInCover = false, sawStopping = false, sawIsMove = false;
    float maxX = -100;
    const Vector3 before = Pos();
    // The predicate doubles as a probe. Flags and positions that are gone again by the time of
    // arrival are latched here while the walk runs.
    ASSERT_TRUE(Engine::RunUntil([&] {
        int st = animator->GetCurrentAnimatorStateInfo(0).fullPathHash;
        bool walkState = st == anim->Hash_Idle() || st == anim->Hash_MoveStart() || st == anim->Hash_MoveLoop();
        // The start position was taken after GoTo, so a displacement outside the three walk states
        // means that the walker slid while still leaving cover.
        if (!walkState && (Pos() - before).sqrMagnitude() > 0) movedInCover = true;
        sawStopping |= motion->IsStoping;
        sawIsMove |= animator->GetBool("IsMove");
        maxX = std::max(maxX, Pos().x);
        return Arrived();
    }, 600));
    EXPECT_FALSE(movedInCover);
    EXPECT_TRUE(sawStopping);
    EXPECT_TRUE(sawIsMove);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_LT((Pos() - Vector3(10, 0, 0)).magnitude(), 1e-3f);
    EXPECT_LE(maxX, 10.0f + 1e-3f);  // never past the way point
    EXPECT_FALSE(motion->IsStoping);
    EXPECT_GT(hub->transform()->forward().x, 0.95f);  // faces along the curve
    // The motion's own flags are down at arrival, but the animator parameters are given one more
    // step to follow.
    Engine::Step();
    EXPECT_FALSE(animator->GetBool("IsMove"));
    EXPECT_FALSE(animator->GetBool("IsStopping"));
}

TEST_F(SplineMotionTest, AnEarlierPointIsWalkedBackwardsFacingAgainstTheCurve) {
    hub->transform()->SetPosition({15, 0, 1});
    motion->MoveToPoint(stops[1]);
    float minX = 100;
    bool facedBack = false;
    ASSERT_TRUE(Engine::RunUntil([&] {
        minX = std::min(minX, Pos().x);
        // Looks at the heading only once the walker is exactly on the curve and 3 units along from
        // x = 15, so the approach from z = 1 cannot satisfy it.
        if (Pos().z == 0 && Pos().x < 12 && hub->transform()->forward().x < -0.9f) facedBack = true;
        return Arrived();
    }, 600));
    EXPECT_TRUE(facedBack);
    EXPECT_LT((Pos() - Vector3(5, 0, 0)).magnitude(), 1e-3f);
    EXPECT_GE(minX, 5.0f - 1e-3f);
    // This is the first walk, so there is no earlier target, while Target keeps the point after it
    // is reached.
    EXPECT_EQ(motion->LastTarget(), nullptr);
    EXPECT_EQ(motion->Target.Get(), stops[1]);
}

TEST_F(SplineMotionTest, AWayPointOffTheSplineIsReachedStraightAndTurnedToward) {
    auto* o = SceneObject::Create("Off");
    o->transform()->SetPosition({3, 0, 4});
    o->transform()->SetEulerAngles({0, 90, 0});
    auto* wp = o->AddComponent<WayPoint>();
    motion->MoveToPoint(wp);
    ASSERT_TRUE(Engine::RunUntil([&] { return Arrived(); }, 300));
    EXPECT_LT((Pos() - Vector3(3, 0, 4)).magnitude(), 1e-3f);
    // The straight walk faced the way (about 37 degrees); the last step turns on toward the point's 90.
    float yaw = hub->transform()->eulerAngles().y;
    // From the origin to (3, 4) the heading is atan(3 / 4), about 36.9 degrees. A yaw above 38 can
    // therefore not come from the walk alone, and 90 is the limit of the turn.
    EXPECT_GT(yaw, 38.0f);
    EXPECT_LE(yaw, 90.0f);
}

TEST_F(SplineMotionTest, AMoveDuringAWalkIsIgnoredAndAForceStopStartsClean) {
    hub->transform()->SetPosition({0, 0, 0});
    motion->MoveToPoint(stops[3]);
    Engine::RunFrames(10);
    ASSERT_TRUE(motion->IsMoving);
    // Both overloads are tried during a walk, and neither may replace the target.
    motion->MoveToPoint(stops[1]);
    motion->MoveToPoint(Vector3(-5, 0, 0));
    EXPECT_EQ(motion->Target.Get(), stops[3]);
    motion->ForceStop();
    // A forced stop marks the walk as ended but raises no arrival, hence the zero count below.
    EXPECT_TRUE(motion->IsDestination);
    EXPECT_FALSE(motion->IsMoving);
    EXPECT_FALSE(motion->IsStoping);
    const Vector3 stopped = Pos();
    Engine::RunFrames(5);
    EXPECT_EQ(Pos(), stopped);
    EXPECT_EQ(arrivals, 0);

    motion->MoveToPoint(stops[1]);
    // The target given up by the forced stop still becomes the previous one when the next walk
    // starts.
    EXPECT_EQ(motion->LastTarget(), stops[3]);
    ASSERT_TRUE(Engine::RunUntil([&] { return Arrived(); }, 600));
    EXPECT_EQ(arrivals, 1);
    // One for each accepted walk; the two ignored calls raised nothing.
    EXPECT_EQ(moves, 2);
    EXPECT_LT((Pos() - Vector3(5, 0, 0)).magnitude(), 1e-3f);

    // A walk to a bare position is straight and does not count as moving.
    motion->MoveToPoint(Vector3(5, 0, 3));
    EXPECT_FALSE(motion->IsMoving);
    // Such a walk adds no arrival, and Arrived would already hold from the walk before, so a fixed
    // number of frames is run instead.
    Engine::RunFrames(30);
    EXPECT_LT((Pos() - Vector3(5, 0, 3)).magnitude(), 1e-2f);
    EXPECT_EQ(arrivals, 1);
}
