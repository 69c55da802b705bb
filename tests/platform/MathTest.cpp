/*
 * Pins down the conventions the math types must keep: axis directions, the order of rotations,
 * wrapping of angles, the ends of random ranges and the layout of a transform matrix. Results are
 * compared within small tolerances, and rotations mostly by what they do to a vector.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, AxisConventions) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

// Products of quaternions apply from right to left, so the z turn comes first and the y turn last.
// The angles read back are turned into a rotation again before comparing, because different angle
// triples can describe the same one.
TEST(Math, EulerRoundTripAppliesRollThenPitchThenYaw) {
    struct Case { Vector3 e; };
    for (Case c : {Case{{10, 20, 30}}, Case{{350, 100, 5}}, Case{{45, 270, 180}}, Case{{0, 359, 0}}}) {
        Quaternion q = Quaternion::Euler(c.e);
        Quaternion composed = Quaternion::Euler(0, c.e.y, 0) * Quaternion::Euler(c.e.x, 0, 0) * Quaternion::Euler(0, 0, c.e.z);
        EXPECT_TRUE(q == composed);
        Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_TRUE(Quaternion::Euler(back) == q) << c.e.x << "," << c.e.y << "," << c.e.z;
    }
    Vector3 e = Quaternion::Euler(-10, -20, -30).eulerAngles();
    // Negative angles come back wrapped into 0 to 360, so -10 reads as 350.
    ExpectNear(e, {350, 340, 330}, 1e-2f);
}

TEST(Math, LookRotationKeepsUpCloseToRequested) {
    Quaternion q = Quaternion::LookRotation(Vector3(1, 0, 1), Vector3::up());
    ExpectNear(q * Vector3::forward(), Vector3(1, 0, 1).normalized());
    ExpectNear(q * Vector3::up(), Vector3::up());
    Quaternion tilted = Quaternion::LookRotation(Vector3::forward(), Vector3(1, 1, 0));
    ExpectNear(tilted * Vector3::up(), Vector3(1, 1, 0).normalized());
    // Forward and up lie on one line, so up cannot settle the roll; only the forward direction is
    // checked.
    Quaternion down = Quaternion::LookRotation(Vector3::down(), Vector3::up());  // degenerate up
    ExpectNear(down * Vector3::forward(), Vector3::down());
}

TEST(Math, SmoothDampReachesTargetAndDeltaAngleWraps) {
    float v = 0, x = 0;
    // The velocity is carried from call to call by reference. 600 steps of 1/60 s make 10 s, many
    // times the smoothing time of 0.3 s.
    for (int i = 0; i < 600; ++i) x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60.0f);
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    Vector3 vel, p;
    for (int i = 0; i < 600; ++i) p = Vector3::SmoothDamp(p, {1, 2, 3}, vel, 0.2f, 1.0f / 60.0f);
    ExpectNear(p, {1, 2, 3}, 1e-3f);

    // The short way from 350 to 10 leads through 360, hence 20 and not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 540), 180);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    // The value climbs to 2 and turns back, so 3 lands on 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
}

TEST(Math, RandomRangesFollowTheirEndRules) {
    Random::InitState(7);
    bool sawTop = false;
    for (int i = 0; i < 20000; ++i) {
        int n = Random::Range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        float f = Random::Range(0.85f, 1.0f);
        ASSERT_GE(f, 0.85f);
        ASSERT_LE(f, 1.0f);
        Vector2 d = Random::insideUnitCircle();
        ASSERT_LE(d.magnitude(), 1.0f + 1e-5f);
        // Shows that the largest allowed integer does occur, which the bounds alone would not.
        if (n == 2) sawTop = true;
    }
    EXPECT_TRUE(sawTop);
    // An empty integer range returns its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    float a = Random::value();
    Random::InitState(7);
    EXPECT_EQ(a, Random::value());
}

TEST(Math, TrsMatchesTranslateRotateScale) {
    Quaternion r = Quaternion::Euler(30, 75, -20);
    Vector3 t{1, -2, 3}, s{2, 0.5f, 3};
    Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    for (Vector3 p : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0.3f, -0.7f, 2)}) {
        // Scale is applied first, then rotation, then translation; the uneven scale makes a wrong
        // order visible.
        Vector3 expected = t + r * Vector3::Scale(p, s);
        Vector3 got = m.MultiplyPoint3x4(p);
        EXPECT_NEAR(got.x, expected.x, 1e-5f);
        EXPECT_NEAR(got.y, expected.y, 1e-5f);
        EXPECT_NEAR(got.z, expected.z, 1e-5f);
    }
}
