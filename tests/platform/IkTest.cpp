/*
 * Solves aim, two-bone and look-at IK on small skeletons built from scene objects, then measures
 * the resulting transforms. The solvers turn the bones in place, starting from the pose they find.
 * A repeated solve therefore starts from the last result unless the pose is put back, by the test
 * itself or, in the animated case, by the animator each frame.
 */
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/animation/Ik.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace {

// Distance from a point to the ray along a transform's forward axis.
float MissDistance(Transform* muzzle, Vector3 point) {
    // Removes the part of to that lies along the forward axis and measures what is left. A point
    // straight behind the muzzle gives 0 too, so the aim test also checks the angle.
    Vector3 to = point - muzzle->position();
    Vector3 f = muzzle->forward();
    return (to - f * Vector3::Dot(to, f)).magnitude();
}

class IkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Hips at 1 m, a spine and chest, a hand off to the right holding a gun whose muzzle is ahead.
        root = SceneObject::Create("Body")->transform();
        spine = Child("Spine", root, {0, 1, 0});
        chest = Child("Chest", spine, {0, 0.35f, 0});
        hand = Child("Hand", chest, {0.25f, 0.1f, 0.3f});
        hand->SetLocalRotation(Quaternion::Euler(5, -10, 0));
        // The muzzle sits off to the side of the bones and is turned with the hand, so turning a
        // bone also moves it; merely pointing the chest at the target would leave the shot beside
        // it.
        muzzle = Child("Muzzle", hand, {0, 0.05f, 0.6f});
        aim.bones = {{Ref<Transform>(spine), 0.5f}, {Ref<Transform>(chest), 1}};
        aim.aimTransform = muzzle;
    }
    void TearDown() override { EngineTest::TearDown(); }

    Transform* Child(const char* name, Transform* parent, Vector3 local) {
        Transform* t = SceneObject::Create(name, parent)->transform();
        t->SetLocalPosition(local);
        return t;
    }

    Transform *root, *spine, *chest, *hand, *muzzle;
    AimIk aim;
};

TEST_F(IkTest, AimAtFullWeightPointsTheMuzzleThroughTheTarget) {
    const Vector3 targets[] = {{3, 1.5f, 10}, {-5, 2, 4}, {8, 3, -2}, {0.5f, 0.2f, -6}, {0, 6, 1}, {-2, 1.3f, 3}};
    const Quaternion spineRest = spine->localRotation(), chestRest = chest->localRotation();
    for (Vector3 target : targets) {
        // Each target is solved from the same pose; otherwise the last solution would be the
        // starting point.
        spine->SetLocalRotation(spineRest);
        chest->SetLocalRotation(chestRest);
        aim.targetPosition = target;
        aim.weight = 1;
        aim.Solve();
        EXPECT_LT(aim.AngleToTarget(), 0.5f) << target.x << "," << target.y << "," << target.z;
        EXPECT_LT(MissDistance(muzzle, target), 0.02f);
    }
}

TEST_F(IkTest, AimWeightBlendsFromTheAnimatedPose) {
    aim.targetPosition = {5, 1, 2};
    const float before = aim.AngleToTarget();
    const Quaternion rest = chest->localRotation();
    aim.weight = 0;
    aim.Solve();
    // Exact equality: weight 0 must not touch the bone, not even by rounding.
    EXPECT_EQ(chest->localRotation(), rest);
    aim.weight = 0.5f;
    aim.Solve();
    const float half = aim.AngleToTarget();
    EXPECT_GT(half, 1.0f);
    EXPECT_LT(half, before);
}

// The solver runs in the IK pass on the pose the animator restored, so it never accumulates.
struct AimDriver : SceneComponent {
    // Borrowed from the fixture, and set before the first frame, since OnAnimatorIK uses it
    // unchecked.
    AimIk* aim = nullptr;
    std::vector<float> angles;
    void OnAnimatorIK(int) override {
        aim->Solve();
        angles.push_back(aim->AngleToTarget());
    }
};

TEST_F(IkTest, AimInTheIkPassStartsFromTheAnimatedPoseEachFrame) {
    auto controller = AnimatorController::FromJsonText(
        R"({"layers": [{"name": "Base Layer", "ikPass": true, "states": [{"name": "Idle"}]}]})", "Aim");
    ASSERT_TRUE(controller);
    auto* animator = root->gameObject()->AddComponent<Animator>();
    animator->SetController(controller);
    // Both bones that Solve turns are given to the animator to restore; one left out would start
    // each frame from the last solve.
    animator->AddPoseBone(spine);
    animator->AddPoseBone(chest);
    auto* driver = root->gameObject()->AddComponent<AimDriver>();
    driver->aim = &aim;
    aim.targetPosition = {4, 2, 6};
    Engine::Step();
    const Quaternion first = chest->localRotation();
    Engine::RunFrames(20);
    EXPECT_LT(Quaternion::Angle(first, chest->localRotation()), 1e-3f);
    // One solve per frame: 1 + 20.
    ASSERT_EQ(driver->angles.size(), 21u);
    for (float a : driver->angles) EXPECT_LT(a, 0.5f);
}

TEST_F(IkTest, TwoBoneLimbReachesTheGoalAndBendsTowardTheHint) {
    Transform* thigh = Child("Thigh", root, {0, 1, 0});
    // The small z offset bends the knee forward from the start; each segment is sqrt(0.5 * 0.5 +
    // 0.02 * 0.02), about 0.5004 long.
    Transform* shin = Child("Shin", thigh, {0, -0.5f, 0.02f});
    Transform* foot = Child("Foot", shin, {0, -0.5f, -0.02f});
    TwoBoneIk leg;
    leg.upper = thigh;
    leg.lower = shin;
    leg.end = foot;
    // About 0.79 from the thigh, so within the limb's reach of about 1.0.
    leg.targetPosition = {0.2f, 0.3f, 0.3f};
    leg.targetRotation = Quaternion::Euler(20, 30, 0);
    leg.bendHintPosition = {0, 0.6f, 2};
    leg.useBendHintPosition = true;
    leg.Solve();
    EXPECT_LT(Vector3::Distance(foot->position(), leg.targetPosition), 1e-3f);
    EXPECT_LT(Quaternion::Angle(foot->rotation(), leg.targetRotation), 0.1f);
    EXPECT_GT(shin->position().z, 0.3f);  // the knee went forward, toward the hint
    EXPECT_NEAR(Vector3::Distance(thigh->position(), shin->position()), 0.5f, 1e-3f);

    // Out of reach: the limb stretches straight toward the goal.
    leg.targetPosition = {0, 1, 3};
    leg.rotationWeight = 0;
    leg.Solve();
    Vector3 toFoot = foot->position() - thigh->position();
    EXPECT_LT(Vector3::Angle(toFoot, Vector3{0, 0, 1}), 1.0f);
    // The two segments give about 1.0008 in all, which the tolerance allows for.
    EXPECT_NEAR(toFoot.magnitude(), 1.0f, 2e-3f);
}

TEST_F(IkTest, LookAtTurnsTheHeadWithinItsClamp) {
    Transform* head = Child("Head", chest, {0, 0.3f, 0});
    LookAtIk look;
    look.head = {Ref<Transform>(head), 1};
    look.targetPosition = head->position() + Vector3{10, 0, 0};  // 90 degrees to the right
    look.maxAngle = 30;
    look.Solve();
    EXPECT_NEAR(Vector3::Angle(head->forward(), Vector3::forward()), 30.0f, 0.1f);
    // Undoes the 30 degree turn, so that the next solve starts from straight ahead.
    head->SetLocalRotation(Quaternion::identity());
    look.maxAngle = 180;
    look.Solve();
    EXPECT_LT(Vector3::Angle(head->forward(), Vector3::right()), 0.1f);
    head->SetLocalRotation(Quaternion::identity());
    look.weight = 0;
    look.Solve();
    EXPECT_EQ(head->localRotation(), Quaternion::identity());
}

}  // namespace
