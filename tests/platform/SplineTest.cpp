/*
 * Tests Bezier splines: nearest point search, movement by arc length, tangents and normals, the
 * curve a spline keeps between queries, and the walker that travels along it. Most tests start
 * from the same S-shaped path, built by the fixture from three points with handles. Some query the
 * BezierCurve taken from the spline, others go through the spline component, whose points and
 * transform can be edited. Expected values come from brute force, from plain geometry or from a
 * curve rebuilt out of the current points. The walker test runs engine frames and counts completed
 * passes through a listener.
 */
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/animation/Spline.h"

#define RIDGELINE_ALLOCATION_COUNTER_API_ONLY
#include "support/AllocationCounter.h"

namespace {

class SplineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
    }
    void TearDown() override { EngineTest::TearDown(); }

    // An S-shaped path in the ground plane, 3 points with mirrored handles.
    BezierSpline* MakeS(bool loop = false) {
        auto* o = SceneObject::Create("path");
        auto* s = o->AddComponent<BezierSpline>();
        // Closing the path adds a stretch from the last point back to the first, which is where
        // the outer handles of the two end points come into play.
        s->loop = loop;
        BezierPoint* a = s->AddPoint({0, 0, 0});
        BezierPoint* b = s->AddPoint({10, 0, 5});
        BezierPoint* c = s->AddPoint({20, 0, 0});
        a->SetRightHandlePosition({4, 0, 6});
        b->SetRightHandlePosition({14, 0, 0});
        c->SetLeftHandlePosition({16, 0, 6});
        return s;
    }
};

TEST_F(SplineTest, NearestPointLandsWithinAMillimetre) {
    BezierCurve curve = MakeS()->Curve();
    // Brute force over a fine grid is the reference.
    auto bruteNearest = [&](Vector3 p) {
        float best = Mathf::Infinity;
        // A grid sample can't lie nearer than the true nearest point, so a correct search ends at
        // or below this value, apart from rounding.
        for (int i = 0; i <= 200000; ++i) best = std::min(best, Vector3::Distance(curve.GetPoint(i / 200000.0f), p));
        return best;
    };
    struct Case {
        float t;
        float side;
    } cases[] = {{0.0f, -1}, {0.13f, 0.4f}, {0.37f, -0.8f}, {0.5f, 0.3f}, {0.81f, 1.5f}, {1.0f, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        Vector3 onCurve = curve.GetPoint(c.t);
        // The path lies in the ground plane, so up crossed with the unit tangent is a horizontal
        // unit vector at right angles to the path.
        Vector3 side = Vector3::Cross(Vector3::up(), curve.GetTangent(c.t));
        // Both offsets are perpendicular to the tangent, so the point the query was built from is
        // also the expected answer.
        Vector3 query = onCurve + side * c.side + Vector3::up() * 0.7f;
        const float reference = bruteNearest(query);
        // The coarse search has to meet the same limits as the fine one.
        for (auto [resolution, refinement] : {std::pair{2000.0f, 7}, std::pair{100.0f, 7}}) {
            // Starts outside 0 to 1, so a search that left it unset would show up when the found
            // point is compared with the point at t.
            float t = -1;
            Vector3 found = curve.FindNearestPointTo(query, t, resolution, refinement);
            EXPECT_NEAR(Vector3::Distance(found, curve.GetPoint(t)), 0, 1e-5f);
            EXPECT_LE(Vector3::Distance(found, query), reference + 1e-4f);
            // Offsets smaller than the curvature radius keep the foot of the perpendicular.
            EXPECT_LT(Vector3::Distance(found, onCurve), 0.001f);
        }
    }
}

TEST_F(SplineTest, MoveAlongSplineByArcLengthClampsOnOpenAndWrapsOnClosed) {
    BezierSpline* spline = MakeS();
    BezierCurve curve = spline->Curve();
    const float length = curve.Length();
    // The end points are 20 apart in a straight line, and the path bends.
    EXPECT_GT(length, 20.0f);
    EXPECT_NEAR(curve.GetLengthApproximately(0, 1, 2000), length, 1e-3f);
    // Fewer samples cut the bends more coarsely, hence the wider tolerance.
    EXPECT_NEAR(curve.GetLengthApproximately(0, 1, 50), length, 0.05f);

    // Steps of known length land where the arc length says.
    float t = 0.1f;
    float start = t;
    for (float d : {0.5f, 3.0f, 7.25f}) {
        // Moves t in place. The distance is then measured back from start by two separate length
        // methods, and t is put back so that the steps don't add up.
        curve.MoveAlongSpline(t, d, 3);
        EXPECT_NEAR(curve.GetLength(start, t), d, 1e-3f);
        EXPECT_NEAR(curve.GetLengthApproximately(start, t, 2000), d, 2e-3f);
        t = start;
    }
    curve.MoveAlongSpline(t, 4.0f);
    // Equal steps forward and back must cancel, which also holds the default accuracy to a tight
    // limit.
    curve.MoveAlongSpline(t, -4.0f);
    EXPECT_NEAR(t, start, 1e-5f);

    // Open: no overshoot past either end.
    t = 0.9f;
    // Far longer than the path: t must stop at exactly 1, and the returned point is the last one.
    Vector3 p = curve.MoveAlongSpline(t, 1000.0f);
    EXPECT_EQ(t, 1.0f);
    EXPECT_EQ(p, Vector3(20, 0, 0));
    t = 0.1f;
    curve.MoveAlongSpline(t, -1000.0f);
    EXPECT_EQ(t, 0.0f);

    // Closed: a whole lap comes back to the same place.
    BezierCurve ring = MakeS(true)->Curve();
    t = 0.3f;
    Vector3 before = ring.GetPoint(t);
    ring.MoveAlongSpline(t, ring.Length());
    EXPECT_LT(Vector3::Distance(ring.GetPoint(t), before), 1e-3f);
    t = 0.05f;
    // Goes back over the stretch from 0 to 0.05 and one unit more, so it crosses the start and
    // comes out shortly before the end.
    ring.MoveAlongSpline(t, -ring.GetLength(0, 0.05f) - 1.0f);
    EXPECT_GT(t, 0.9f);
}

TEST_F(SplineTest, FrameAndPointsOfASpline) {
    BezierSpline* spline = MakeS();
    // Tangent along the path, normal upright at right angles to it.
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(t);
        Vector3 tangent = spline->GetTangent(t), normal = spline->GetNormal(t);
        EXPECT_NEAR(tangent.magnitude(), 1, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(tangent, normal), 0, 1e-4f);
        EXPECT_GT(normal.y, 0.99f);
        // Estimates the direction from two nearby points. The clamping keeps both on the path, so
        // at t = 0 it looks from 0 to 0.001 and at t = 1 from 0.999 to 1.
        Vector3 ahead = spline->GetPoint(std::min(1.0f, t + 1e-3f)) - spline->GetPoint(std::max(0.0f, t - 1e-3f));
        EXPECT_GT(Vector3::Dot(ahead.normalized(), tangent), 0.999f);
    }
    // Points know their spline and their t.
    auto points = spline->Points();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1]->spline(), spline);
    // The middle one of three points on an open path: 1 / (3 - 1).
    EXPECT_FLOAT_EQ(points[1]->NormalizedT(), 0.5f);
    EXPECT_EQ(spline->GetPoint(points[1]->NormalizedT()), points[1]->position());
    // Mirrored handles: setting one sets the other.
    EXPECT_EQ(points[1]->leftHandlePosition(), Vector3(6, 0, 10));
    // A point outside a spline answers with null and -1, so callers have to expect both.
    auto* loose = SceneObject::Create("loose")->AddComponent<BezierPoint>();
    EXPECT_EQ(loose->spline(), nullptr);
    EXPECT_EQ(loose->index(), -1);
    // Handles follow their point.
    spline->transform()->SetPosition({0, 5, 0});
    EXPECT_EQ(spline->GetPoint(0.5f), Vector3(10, 5, 5));

    // Handle-less points give straight lines; auto-construction smooths them.
    auto* o = SceneObject::Create("line");
    auto* line = o->AddComponent<BezierSpline>();
    line->AddPoint({0, 0, 0});
    line->AddPoint({0, 0, 10});
    EXPECT_EQ(line->GetTangent(0), Vector3::forward());
    EXPECT_NEAR(line->Length(), 10, 1e-4f);
    line->AddPoint({10, 0, 10});
    line->AutoConstructSpline();
    // At the corner the smoothed tangent runs parallel to the line between the two neighbours,
    // from (0, 0, 0) to (10, 0, 10).
    EXPECT_GT(Vector3::Dot(line->GetTangent(0.5f), Vector3(1, 0, 1).normalized()), 0.999f);
    // That straight line is about 14.14 long, and no path through the points can be shorter.
    EXPECT_GT(line->Length(), 14.0f);
}

// The spline keeps its curve between queries: every edit must show in the next one, and asking an unchanged
// spline again costs nothing.
TEST_F(SplineTest, KeptCurveFollowsEveryEditAndCostsNoAllocation) {
    BezierSpline* spline = MakeS();
    // Builds a curve from what the points say now, without asking the spline for its kept one, so
    // a missed edit shows as a difference.
    auto fresh = [&] {
        std::vector<BezierCurve::Node> nodes;
        for (BezierPoint* p : spline->Points())
            nodes.push_back({p->position(), p->leftHandlePosition(), p->rightHandlePosition(), p->transform()->up()});
        return BezierCurve(std::move(nodes), spline->loop);
    };
    auto expectFresh = [&](const char* edit) {
        SCOPED_TRACE(edit);
        // The spline's own curve by reference, fetched anew after each edit so that the spline
        // gets its chance to refresh it.
        const BezierCurve& kept = spline->Curve();
        const BezierCurve reference = fresh();
        ASSERT_EQ(kept.PointCount(), reference.PointCount());
        EXPECT_EQ(kept.closed(), reference.closed());
        EXPECT_FLOAT_EQ(kept.Length(), reference.Length());
        for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_EQ(kept.GetPoint(t), reference.GetPoint(t));
    };
    expectFresh("built");
    auto points = spline->Points();
    points[1]->SetPosition({10, 0, 9});
    expectFresh("point moved");
    points[2]->SetLeftHandlePosition({18, 0, 2});
    expectFresh("handle moved");
    spline->transform()->SetPosition({3, 1, 0});
    expectFresh("spline moved");
    points[0]->transform()->Rotate({0, 0, 30});
    expectFresh("point turned (its up)");
    spline->loop = true;
    expectFresh("closed");
    spline->AddPoint({30, 0, 4});
    expectFresh("point added");
    // The list was taken before the last point was added, but entry 1 is still the same component.
    // After this line that pointer is dead, so the list must not be used for it again.
    DestroyImmediate(points[1]->gameObject());
    expectFresh("point removed");

    // Asked before counting starts, so any rebuilding after the last edit is already paid for and
    // the scope sees plain queries.
    const float length = spline->Length();
    AllocationCounter::Scope counting;
    float t = 0.2f;
    spline->MoveAlongSpline(t, 1.0f);
    EXPECT_FLOAT_EQ(spline->Length(), length);
    EXPECT_EQ(counting.Allocations(), 0u);
}

TEST_F(SplineTest, WalkerTravelModes) {
    BezierSpline* spline = MakeS();
    const float length = spline->Length();
    auto* walker = SceneObject::Create("car")->AddComponent<BezierWalker>();
    walker->SetSpline(spline);
    walker->speed = 10;
    int completed = 0;
    walker->onPathCompleted.AddListener([&] { ++completed; });

    // Once: completes once at the end and stays there, facing along the path.
    const int framesToEnd = static_cast<int>(std::ceil(length / 10.0f * 60.0f));
    // Stops three frames short to show that the event does not come early; the ten that follow run
    // seven past the computed end.
    Engine::RunFrames(framesToEnd - 3);
    EXPECT_EQ(completed, 0);
    Engine::RunFrames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(walker->NormalizedT(), 1.0f);
    EXPECT_EQ(walker->transform()->position(), Vector3(20, 0, 0));
    EXPECT_GT(Vector3::Dot(walker->transform()->forward(), spline->GetTangent(1)), 0.999f);
    // Another second at the end must not raise the event again.
    Engine::RunFrames(60);
    EXPECT_EQ(completed, 1);

    // Ping-pong: turns round at each end.
    walker->travelMode = BezierWalker::TravelMode::PingPong;
    // Starting halfway puts the turn in the middle of the run. The walker reaches the end after
    // half the frames and is halfway back when checked; the second run turns at the start in the
    // same way, so rounding by a frame can't change the counts.
    walker->SetNormalizedT(0.5f);
    Engine::RunFrames(framesToEnd);
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(walker->movingForward);
    Engine::RunFrames(framesToEnd);
    EXPECT_EQ(completed, 3);
    EXPECT_TRUE(walker->movingForward);

    // Loop: back to the start after each pass.
    walker->travelMode = BezierWalker::TravelMode::Loop;
    walker->SetNormalizedT(0.0f);
    // Two full passes take the count from 3 to 5. The two spare frames absorb rounding and are far
    // too few for a third pass.
    Engine::RunFrames(framesToEnd * 2 + 2);
    EXPECT_EQ(completed, 5);

    // A disabled walker does not move.
    walker->SetEnabled(false);
    float t = walker->NormalizedT();
    Engine::RunFrames(10);
    // Compared exactly, since even a tiny drift would mean the walker is still being updated.
    EXPECT_EQ(walker->NormalizedT(), t);
}

}  // namespace
