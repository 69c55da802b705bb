// A hinge joint: the body turns about the joint's axis alone, round its anchor, and the spring takes it to
// its target angle and holds it there.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

namespace {
class HingeJointTest : public EngineTest {
protected:
    // A board standing on a hinge at its foot, tied to the world, turning about x.
    HingeJoint* Board() {
        auto* o = SceneObject::Create("board");
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {0.6f, 1, 0.1f};
        box->center = {0, 0.5f, 0};
        auto* body = o->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        auto* hinge = o->AddComponent<HingeJoint>();
        hinge->axis = {1, 0, 0};
        hinge->useSpring = true;
        hinge->spring = {40, 4, 0};
        return hinge;
    }
    static float Tilt(Transform* t) { return Vector3::Angle(t->up(), Vector3::up()); }
};
}  // namespace

TEST_F(HingeJointTest, TheBodyTurnsAboutTheAxisAloneAndTheSpringTakesItToItsTarget) {
    HingeJoint* hinge = Board();
    Transform* t = hinge->transform();
    auto* body = hinge->GetComponent<Rigidbody>();
    Engine::RunFrames(2);
    body->AddForceAtPosition({0, 0, 2}, {0, 0.9f, 0}, ForceMode::Impulse);
    float most = 0, angleThen = 0, leanThen = 0;
    for (int i = 0; i < 30; ++i) {
        Engine::RunFrames(1);
        if (Tilt(t) > most) most = Tilt(t), angleThen = hinge->angle(), leanThen = t->up().z;
        EXPECT_NEAR(t->up().x, 0, 1e-3f) << "turned about another axis, frame " << i;
        EXPECT_LT(t->position().magnitude(), 0.01f) << "the foot left the anchor, frame " << i;
    }
    EXPECT_GT(most, 5.0f);
    EXPECT_GT(leanThen, 0) << "leans along the push";
    // The angle reads as the Euler angle about the axis does: forward over x is positive.
    EXPECT_NEAR(angleThen, most, 0.1f);
    Engine::RunFrames(60 * 4);
    EXPECT_LT(Tilt(t), 1.0f) << "sprung back upright";

    // A new target: it turns there and stays, whichever way the angle is read.
    JointSpring spring = hinge->spring;
    spring.targetPosition = 60;
    hinge->spring = spring;
    Engine::RunFrames(60 * 4);
    EXPECT_NEAR(Tilt(t), 60.0f, 2.0f);
    EXPECT_NEAR(hinge->angle(), 60.0f, 2.0f);
    EXPECT_NEAR(t->eulerAngles().x, 60.0f, 2.0f);
    EXPECT_NEAR(t->up().x, 0, 1e-3f);
}

// A body held kinematic under a spring gathers nothing from it: let go, it starts from rest as one whose spring
// was only just switched on does.
TEST_F(HingeJointTest, ABoardHeldKinematicUnderItsSpringStartsFromRestWhenLetGo) {
    HingeJoint* held = Board();
    HingeJoint* fresh = Board();
    fresh->transform()->SetPosition({3, 0, 0});
    fresh->useSpring = false;
    for (HingeJoint* h : {held, fresh}) {
        JointSpring spring = h->spring;
        spring.targetPosition = 60;
        h->spring = spring;
        h->GetComponent<Rigidbody>()->SetIsKinematic(true);
    }
    Engine::RunFrames(120);
    fresh->useSpring = true;
    for (HingeJoint* h : {held, fresh}) h->GetComponent<Rigidbody>()->SetIsKinematic(false);
    for (int i = 0; i < 10; ++i) {
        Engine::RunFrames(1);
        EXPECT_NEAR(Tilt(held->transform()), Tilt(fresh->transform()), 0.05f) << "frame " << i;
    }
    EXPECT_GT(Tilt(held->transform()), 1.0f) << "the spring turns it once it is free";
}
