#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/store/Preferences.h"

namespace {

class PhysicsSyncTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
    }
    void TearDown() override { EngineTest::TearDown(); }
};

// The nearest-hit query must agree with the first of all hits: masks, triggers, starts inside, bodies.
TEST_F(PhysicsSyncTest, NearestRayAgreesWithFirstOfAllHits) {
    Random::InitState(3);
    for (int i = 0; i < 60; ++i) {
        auto* o = SceneObject::Create("prop");
        o->layer = i % 4;
        o->transform()->SetPosition({Random::Range(-6.0f, 6.0f), Random::Range(0.0f, 3.0f), Random::Range(-6.0f, 6.0f)});
        o->transform()->SetEulerAngles({0, i * 23.0f, 0});
        Collider* c;
        if (i % 3 == 0) c = o->AddComponent<SphereCollider>();
        else if (i % 3 == 1) c = o->AddComponent<CapsuleCollider>();
        else c = o->AddComponent<BoxCollider>();
        c->isTrigger = i % 5 == 0;
        if (i % 7 == 0) o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    }
    Engine::RunFrames(1);
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
    };
    const Case cases[] = {{LayerMask::Everything, QueryTriggerInteraction::Collide},
                          {LayerMask::DefaultRaycastLayers, QueryTriggerInteraction::Ignore},
                          {1 << 1 | 1 << 3, QueryTriggerInteraction::UseGlobal}};
    int hits = 0, inside = 0;
    for (const Case& k : cases)
        for (int r = 0; r < 300; ++r) {
            Vector3 from{Random::Range(-7.0f, 7.0f), Random::Range(0.0f, 3.0f), Random::Range(-7.0f, 7.0f)};
            Vector3 dir = Random::onUnitSphere();
            float len = r % 2 ? Physics::Unlimited : 5.0f;
            auto all = Physics::RaycastAll(from, dir, len, k.mask, k.triggers);
            RaycastHit hit;
            bool got = Physics::Raycast(from, dir, hit, len, k.mask, k.triggers);
            ASSERT_EQ(got, !all.empty()) << r;
            if (!got) continue;
            ++hits;
            EXPECT_EQ(hit.collider, all.front().collider) << r;
            EXPECT_NEAR(hit.distance, all.front().distance, 1e-4f);
            EXPECT_NEAR((hit.point - all.front().point).magnitude(), 0, 1e-4f);
            EXPECT_EQ(hit.rigidbody, all.front().rigidbody);
            for (const RaycastHit& h : all) inside += h.collider->ContainsPoint(from) ? 1 : 0;
        }
    EXPECT_GT(hits, 100);
    EXPECT_EQ(inside, 0);
}

// A collider's own ray only sees that collider, and not from inside it.
TEST_F(PhysicsSyncTest, ColliderRaycastSeesOnlyItself) {
    auto* near = SceneObject::Create("near")->AddComponent<BoxCollider>();
    auto* far = SceneObject::Create("far")->AddComponent<SphereCollider>();
    far->transform()->SetPosition({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(far->Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit, 100));
    EXPECT_EQ(hit.collider, far);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_FALSE(near->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
    EXPECT_FALSE(far->Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit, 4));
}

// Skipping untouched colliders must still pick up field, parent and trigger changes on the next step.
TEST_F(PhysicsSyncTest, StepPicksUpChangesToUntouchedColliders) {
    auto* sphere = SceneObject::Create("sphere")->AddComponent<SphereCollider>();
    auto* holder = SceneObject::Create("holder");
    holder->transform()->SetPosition({0, 0, 10});
    Engine::RunFrames(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    sphere->radius = 2;  // a field only
    Engine::RunFrames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);

    sphere->center = {0, 0, 1};
    Engine::RunFrames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);

    holder->transform()->SetPosition({0, 0, 20});
    sphere->transform()->SetParent(holder->transform(), false);  // moves with its new parent
    Engine::RunFrames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 24.0f, 1e-3f);

    holder->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Engine::RunFrames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, holder->GetComponent<Rigidbody>());
    holder->transform()->SetPosition({0, 0, 10});
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));  // a query syncs a moved body at once
    EXPECT_NEAR(hit.distance, 14.0f, 1e-3f);

    sphere->isTrigger = true;
    Engine::RunFrames(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, Physics::Unlimited, LayerMask::Everything,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, Physics::Unlimited, LayerMask::Everything,
                                 QueryTriggerInteraction::Collide));
}

// A write to a collider's shape fields or trigger flag, or a new scale up its chain, is seen by the very next
// query, also between steps after a query this frame already synced: on a collider of its own, as a child of a
// body on its own object, and as a child on an object below its body.
TEST_F(PhysicsSyncTest, TheNextQuerySeesFieldTriggerAndScaleChanges) {
    enum class Body { None, Own, Parent };
    struct Case {
        const char* name;
        Body body;
        std::function<void(SphereCollider*, Transform*)> change;
        float distance;  // -1: no hit
    };
    auto radius = [](SphereCollider* s, Transform*) { s->radius = 2; };
    auto center = [](SphereCollider* s, Transform*) { s->center = {0, 0, 1}; };
    auto scale = [](SphereCollider*, Transform* holder) { holder->SetLocalScale({2, 2, 2}); };
    auto trigger = [](SphereCollider* s, Transform*) { s->isTrigger = true; };
    const Case cases[] = {
        {"radius", Body::None, radius, 3.0f},       {"radius, own body", Body::Own, radius, 3.0f},
        {"radius, parent's body", Body::Parent, radius, 3.0f},
        {"centre", Body::None, center, 5.5f},       {"centre, own body", Body::Own, center, 5.5f},
        {"centre, parent's body", Body::Parent, center, 5.5f},
        {"scale", Body::None, scale, 4.0f},         {"scale, own body", Body::Own, scale, 4.0f},
        {"scale, parent's body", Body::Parent, scale, 4.0f},
        {"trigger", Body::None, trigger, -1},      {"trigger, own body", Body::Own, trigger, -1},
    };
    auto distance = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, Physics::Unlimited, LayerMask::Everything,
                                QueryTriggerInteraction::Ignore)
                   ? hit.distance
                   : -1.0f;
    };
    for (const Case& k : cases) {
        auto* holder = SceneObject::Create("holder");
        auto* ball = SceneObject::Create("ball", holder->transform());
        auto* sphere = ball->AddComponent<SphereCollider>();
        if (k.body == Body::Own) ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
        if (k.body == Body::Parent) holder->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Engine::RunFrames(1);
        ASSERT_NEAR(distance(), 4.5f, 1e-3f) << k.name;
        k.change(sphere, holder->transform());
        EXPECT_NEAR(distance(), k.distance, 1e-3f) << k.name;
        Engine::RunFrames(1);
        EXPECT_NEAR(distance(), k.distance, 1e-3f) << k.name << ", a step later";
        // Changed and gone before any pass visits it.
        sphere->radius = 1;
        Destroy(holder);
        Engine::RunFrames(1);
        EXPECT_EQ(distance(), -1.0f) << k.name;
    }
}

// A joint given another connected body after it was placed ties its body to the new one from the next step.
TEST_F(PhysicsSyncTest, AJointFollowsANewConnectedBody) {
    auto post = [](const char* name, Vector3 at) {
        auto* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        o->AddComponent<SphereCollider>()->radius = 0.1f;
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return o->GetComponent<Rigidbody>();
    };
    Rigidbody* first = post("first", {0, 0, 0});
    Rigidbody* second = post("second", {5, 0, 0});
    auto* ball = SceneObject::Create("ball");
    ball->layer = 1;
    ball->transform()->SetPosition({0, -1, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.2f;
    ball->AddComponent<Rigidbody>();
    auto* joint = ball->AddComponent<CharacterJoint>();
    joint->anchor = {0, 1, 0};
    joint->connectedBody = first;
    Engine::RunFrames(30);
    ASSERT_NEAR(ball->transform()->position().y, -1, 0.05f);

    joint->connectedBody = second;
    for (int f = 1; f <= 60; ++f) {
        second->transform()->SetPosition({5, 0, 2.0f * static_cast<float>(f) / 60});
        Engine::RunFrames(1);
    }
    // Swinging on: still a pivot's length from where the pivot went with the second post.
    EXPECT_NEAR(Vector3::Distance(ball->transform()->position(), {0, 0, 2}), 1, 0.1f);
    EXPECT_GT(ball->transform()->position().z, 1);
}

// Between steps a query syncs only what moved since the last one: bodies and free colliders moved by their
// own transform or by any parent up the chain, however often the chain moved before the query.
TEST_F(PhysicsSyncTest, QueriesBetweenStepsFollowEveryMoveThroughTheHierarchy) {
    auto* rig = SceneObject::Create("rig")->transform();
    auto* arm = SceneObject::Create("arm", rig)->transform();
    auto* part = SceneObject::Create("part", arm);
    part->AddComponent<SphereCollider>()->radius = 0.5f;
    part->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* post = SceneObject::Create("post", rig);  // a collider with no body, on the same chain
    post->AddComponent<BoxCollider>()->size = {1, 1, 1};
    post->transform()->SetLocalPosition({0, 5, 0});
    Engine::RunFrames(2);
    auto distanceTo = [](Vector3 from) {
        RaycastHit hit;
        return Physics::Raycast(from, {0, 0, 1}, hit) ? hit.distance : -1.0f;
    };
    float offset = 0;  // the arm's and the post's own place on the rig
    for (int move = 1; move <= 6; ++move) {
        const float z = 2.0f * static_cast<float>(move);
        if (move == 2) {  // their own moves and the rig's at once
            offset = 3;
            arm->SetLocalPosition({0, 0, offset});
            post->transform()->SetLocalPosition({0, 5, offset});
        } else if (move % 2 == 1) {
            rig->SetPosition({0, 0, z - offset - 1});  // the chain moved twice before anyone reads it
        }
        rig->SetPosition({0, 0, z - offset});
        EXPECT_NEAR(distanceTo({0, 0, -10}), z + 10 - 0.5f, 1e-3f) << move;
        EXPECT_NEAR(distanceTo({0, 5, -10}), z + 10 - 0.5f, 1e-3f) << move;
    }
}

// A sleeping body stays asleep through the full re-checks that added or removed colliders cause, whatever its
// turn: a pose that only rounds differently is not a move by hand. About one turn in seven has a length that
// rounds under one; those read as turned and were woken on every such check, so dead ragdolls never slept.
TEST_F(PhysicsSyncTest, SleepingBodiesStayAsleepThroughFullRechecks) {
    auto* holder = SceneObject::Create("holder");  // turned, so the parts' world turns are rounded products
    holder->transform()->SetEulerAngles({10, 33.3f, 0});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 48; ++i) {
        auto* o = SceneObject::Create("part", holder->transform());
        o->transform()->SetLocalPosition({(i % 8) * 2.0f, 0, (i / 8) * 2.0f});
        o->transform()->SetLocalEulerAngles({i * 11.1f, i * 37.3f, i * 3.7f});
        o->AddComponent<SphereCollider>();
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        bodies.push_back(rb);
    }
    Engine::RunFrames(3);
    int rounded = 0;
    for (Rigidbody* rb : bodies) {
        rb->Sleep();
        Quaternion q = rb->transform()->rotation();
        rounded += Quaternion::Dot(q, q) <= 1.0f - 1e-7f ? 1 : 0;
    }
    ASSERT_GT(rounded, 0);  // the case that was woken is among them
    for (int f = 0; f < 4; ++f) {
        auto* spark = SceneObject::Create("spark")->AddComponent<SphereCollider>();  // a full re-check
        Engine::RunFrames(1);
        Destroy(spark->gameObject());
        Engine::RunFrames(1);
    }
    for (size_t i = 0; i < bodies.size(); ++i) EXPECT_TRUE(bodies[i]->IsSleeping()) << i;
    // Asleep, a body still wakes when it is moved or pushed.
    bodies[0]->transform()->SetPosition(bodies[0]->transform()->position() + Vector3(0, 1, 0));
    bodies[1]->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    Engine::RunFrames(1);
    EXPECT_FALSE(bodies[0]->IsSleeping());
    EXPECT_FALSE(bodies[1]->IsSleeping());
}

}  // namespace
