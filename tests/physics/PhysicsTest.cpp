/*
 * Builds small scenes from colliders, bodies and joints, then compares query results, hook counts
 * and resting poses with values worked out from the geometry. Some tests query straight after a
 * change, with no step between, to show that queries bring themselves up to date; others run
 * frames so that contacts, sleep and joints can play out. Recorder components placed on one or
 * both sides of a contact show who was told and how often. Distances follow from centre and half
 * size, so moving or resizing an object means working out the expected numbers again.
 */
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/store/Preferences.h"

namespace {

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
    }
    void TearDown() override { EngineTest::TearDown(); }

    // The size is the full extent, so a face lies half of it from the centre: depth 0.2 at z = 2
    // puts the front face at 1.9.
    static BoxCollider* Box(const char* name, Vector3 pos, Vector3 size, int layer = 0, bool trigger = false) {
        auto* o = SceneObject::Create(name);
        o->layer = layer;
        o->transform()->SetPosition(pos);
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    // The top lies at -0.5 + 1 / 2 = 0, so a body resting on it has its centre at its own half
    // height.
    static BoxCollider* Floor() { return Box("floor", {0, -0.5f, 0}, {40, 1, 40}); }
};

// Counts every physics hook it receives.
struct Recorder : SceneComponent {
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    // Set on enter and exit but not on stay, so it names the other side of the latest crossing.
    Collider* lastOther = nullptr;
    // Copied on enter alone, so it keeps the contacts and relative velocity of the first touch
    // however long the bodies stay together afterwards.
    Collision lastCollision;
    void OnTriggerEnter(Collider* other) override { ++triggerEnter, lastOther = other; }
    void OnTriggerStay(Collider*) override { ++triggerStay; }
    void OnTriggerExit(Collider* other) override { ++triggerExit, lastOther = other; }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        lastCollision = c;
    }
    void OnCollisionStay(const Collision&) override { ++collisionStay; }
    void OnCollisionExit(const Collision&) override { ++collisionExit; }
};

TEST_F(PhysicsTest, RayCasesMaskTriggersStartInsideAndOrder) {
    auto* trigger = Box("trigger", {0, 1, 2}, {2, 2, 0.2f}, 0, true);
    // The constant is used here as a layer number, not a mask. Default rays pass this box by, and
    // a mask of everything finds it.
    auto* ignored = Box("ignored", {0, 1, 3}, {2, 2, 0.2f}, LayerMask::IgnoreRaycastLayer);
    auto* wall = Box("wall", {0, 1, 5}, {2, 2, 1});
    auto* far = Box("far", {0, 1, 8}, {2, 2, 1}, 5);
    auto mat = std::make_shared<PhysicMaterial>("Metal");
    wall->sharedMaterial = mat;

    struct Case {
        const char* what;
        Vector3 origin;
        int mask;
        QueryTriggerInteraction triggers;
        bool globalTriggers;
        Collider* expected;
        float distance;
    };
    // Front faces along +z are at 1.9 (trigger), 2.9 (ignored), 4.5 (wall) and 7.5 (far). A
    // distance is the face less the origin's z: from inside the wall at 5, the far box is 7.5 - 5
    // = 2.5 away.
    const Case cases[] = {
        {"default hits the trigger", {0, 1, 0}, LayerMask::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal,
         true, trigger, 1.9f},
        {"global switch off skips it", {0, 1, 0}, LayerMask::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, false, wall, 4.5f},
        {"ignore skips it", {0, 1, 0}, LayerMask::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, wall,
         4.5f},
        {"collide hits it with the switch off", {0, 1, 0}, LayerMask::DefaultRaycastLayers,
         QueryTriggerInteraction::Collide, false, trigger, 1.9f},
        {"everything sees layer 2", {0, 1, 0}, LayerMask::Everything, QueryTriggerInteraction::Ignore, true, ignored,
         2.9f},
        {"only layer 5", {0, 1, 0}, 1 << 5, QueryTriggerInteraction::UseGlobal, true, far, 7.5f},
        {"start inside the wall skips it", {0, 1, 5}, LayerMask::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, true, far, 2.5f},
        {"start inside a trigger skips it", {0, 1, 2}, LayerMask::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, true, wall, 2.5f},
    };
    for (const Case& c : cases) {
        // This switch matters only to cases that pass UseGlobal; Ignore and Collide must win over
        // it, so those rows set it to the opposite of what they ask for.
        Physics::queriesHitTriggers = c.globalTriggers;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, Vector3::forward(), hit, Physics::Unlimited, c.mask, c.triggers))
            << c.what;
        EXPECT_EQ(hit.collider, c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f) << c.what;
        EXPECT_EQ(hit.transform, c.expected->transform()) << c.what;
    }
    // The switch is static and outlives the loop, so it is put back on whatever the last row left
    // there.
    Physics::queriesHitTriggers = true;

    RaycastHit hit;
    // Starting at z = 4 is past both thin boxes, so the wall, which carries the material, is the
    // first thing ahead.
    ASSERT_TRUE(Physics::Raycast({0, 1, 4}, Vector3::forward(), hit));
    EXPECT_EQ(hit.material, mat);
    EXPECT_EQ(hit.material->name, "Metal");
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::forward(), 1.0f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::back()));

    // From z = -1 the ray starts outside all four boxes, and the full mask lets in layers 2 and 5.
    // The far box was created last and is also the farthest, so the strict distance check below
    // states the ordering outright.
    auto all = Physics::RaycastAll({0, 1, -1}, Vector3::forward(), Physics::Unlimited, LayerMask::Everything);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].collider, trigger);
    EXPECT_EQ(all[1].collider, ignored);
    EXPECT_EQ(all[2].collider, wall);
    EXPECT_EQ(all[3].collider, far);
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].distance, all[i].distance);

    // A disabled collider is gone from queries at once, and back when enabled.
    wall->SetEnabled(false);
    // No frame runs between the switch and the ray, so the query itself has to notice the change.
    ASSERT_TRUE(Physics::Raycast({0, 1, 4}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, far);
    wall->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 1, 4}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, wall);
}

TEST_F(PhysicsTest, ShapesAnswerRaysAndBounds) {
    auto* so = SceneObject::Create("sphere");
    so->transform()->SetPosition({0, 0, 10});
    so->transform()->SetLocalScale({2, 2, 2});
    auto* sphere = so->AddComponent<SphereCollider>();
    sphere->radius = 0.5f;
    auto* co = SceneObject::Create("capsule");
    co->transform()->SetPosition({5, 0, 0});
    auto* capsule = co->AddComponent<CapsuleCollider>();
    // The height includes both caps. With radius 0.5 the straight side reaches 1.5 above the
    // centre and the top is at 2, so the rays at 1.2, 1.8 and 2.2 meet the side, the cap and
    // nothing.
    capsule->height = 4;
    capsule->radius = 0.5f;
    auto* mo = SceneObject::Create("mesh");
    mo->transform()->SetPosition({0, -3, 0});
    auto* mesh = mo->AddComponent<MeshCollider>();
    // The winding gives upward normals: for the first triangle the edges (0, 0, 10) and (10, 0,
    // 10) have the cross product (0, 100, 0). Reversing the indices would turn the normal checked
    // below.
    mesh->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_NEAR(hit.distance, 9, 1e-3f);  // scaled radius 1
    ASSERT_TRUE(Physics::Raycast({0, 1.2f, 0}, Vector3::right(), hit));
    EXPECT_EQ(hit.collider, capsule);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-2f);
    // The ray is 0.3 above the cap's centre, where the cap is sqrt(0.25 - 0.09) = 0.4 wide from
    // its axis, so the hit is at 5 - 0.4 = 4.6.
    ASSERT_TRUE(Physics::Raycast({0, 1.8f, 0}, Vector3::right(), hit));  // on the cap
    EXPECT_NEAR(hit.distance, 4.6f, 1e-2f);
    EXPECT_FALSE(Physics::Raycast({0, 2.2f, 0}, Vector3::right(), 10.0f));  // above the cap
    // The point x = z = 1 lies on the diagonal the two triangles share, so this ray also shows
    // that there is no gap along the seam.
    ASSERT_TRUE(Physics::Raycast({1, 0, 1}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, -3, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);

    Bounds b = capsule->bounds();
    EXPECT_NEAR(b.size().y, 4, 0.05f);
    EXPECT_NEAR(b.center.x, 5, 1e-3f);
    // A moved collider answers where it is now.
    co->transform()->SetPosition({5, 10, 0});
    // The capsule now spans y from 8 to 12, so the ray that hit its side before passes far below
    // it.
    EXPECT_FALSE(Physics::Raycast({0, 1.2f, 0}, Vector3::right(), 10.0f));
    EXPECT_NEAR(capsule->bounds().center.y, 10, 1e-3f);
}

TEST_F(PhysicsTest, RaysAgainstATurnedBoxHitItsFacesAndRoundedRimAndMissBeside) {
    // A 2 x 1 x 4 box turned 90 degrees about y: 4 wide along x, 2 deep along z, 1 high, centred at (0, 2, 10)
    // (its collider's centre offset puts it there).
    auto* o = SceneObject::Create("box");
    o->transform()->SetPosition({0, 2, 9});
    o->transform()->SetEulerAngles({0, 90, 0});
    auto* box = o->AddComponent<BoxCollider>();
    box->size = {2, 1, 4};
    // The quarter turn carries the local offset (-1, 0, 0) to (0, 0, 1) in the world, which moves
    // the centre from z = 9 to 10. Turned the other way it would end at 8 and the distances below
    // would be wrong.
    box->center = {-1, 0, 0};
    struct Case {
        const char* what;
        Vector3 origin, direction;
        bool hits;
        float distance;
        Vector3 normal;
    };
    // The box spans x from -2 to 2, y from 1.5 to 2.5 and z from 9 to 11. The slanted direction is
    // not of unit length, yet the distance is in world units: 9 along z becomes 9 * sqrt(1.01),
    // about 9.05. An empty normal means that the row does not check it.
    const Case cases[] = {
        {"front face", {0.5f, 2.1f, 0}, Vector3::forward(), true, 9, Vector3::back()},
        {"back face", {-1, 2.2f, 20}, Vector3::back(), true, 9, Vector3::forward()},
        {"side face, the long way", {-10, 2, 10.3f}, Vector3::right(), true, 8, Vector3::left()},
        {"top face from above", {1.5f, 5, 10.5f}, Vector3::down(), true, 2.5f, Vector3::up()},
        {"slanted onto the front", {0, 2, 0}, Vector3(0.1f, 0, 1), true, 9 * std::sqrt(1.01f), Vector3::back()},
        // On the rounded rim (the box's margin) the normal leans outward.
        {"close to an edge", {1.98f, 2.48f, 0}, Vector3::forward(), true, 9, {}},
        {"just beside the side", {2.05f, 2, 0}, Vector3::forward(), false, 0, {}},
        {"just over the top", {0, 2.55f, 0}, Vector3::forward(), false, 0, {}},
        {"pointing away", {0, 2, 0}, Vector3::back(), false, 0, {}},
        {"stops short", {0, 2, 8.5f}, Vector3::forward(), false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A ray meant to hit gets one unit to spare. A miss gets 30, so that length is not the
        // reason for it, except the row starting at z = 8.5: 0.3 takes it to 8.8, short of the
        // face at 9.
        const float length = c.distance > 0 ? c.distance + 1 : (c.origin.z > 8 ? 0.3f : 30.0f);
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(c.origin, c.direction, hit, length), c.hits);
        // The overload without a hit record must give the same answer as the one that fills it in.
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, length), c.hits);
        if (!c.hits) continue;
        EXPECT_EQ(hit.collider, box);
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        EXPECT_NEAR(Vector3::Distance(hit.point, c.origin + c.direction.normalized() * hit.distance), 0, 1e-3f);
        if (c.normal != Vector3::zero()) {
            EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0, 0.02f);
        }
    }
    // From inside, the box is not hit: the ray goes on to what lies behind it.
    auto* wall = Box("wall", {0, 2, 15}, {10, 10, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 2, 10}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
}

TEST_F(PhysicsTest, SphereSweepReportsStartOverlapsThenSweptHitsIntoAFixedBuffer) {
    // A grenade lying under the player and a crate above.
    auto* go = SceneObject::Create("grenade");
    go->transform()->SetPosition({0.3f, 0.1f, 0});
    auto* grenade = go->AddComponent<SphereCollider>();
    // The grenade's centre is sqrt(0.09 + 0.16) = 0.5 from the sweep's start at (0, 0.5, 0), less
    // than the radii's sum of 0.5 + 0.1, so the sweep begins overlapping it.
    grenade->radius = 0.1f;
    auto* crate = Box("crate", {0, 3, 0}, {1, 1, 1});
    Box("zone", {0, 0, 0}, {4, 4, 4}, 0, true);

    RaycastHit hits[4];
    int n = Physics::SphereCastNonAlloc({0, 0.5f, 0}, 0.5f, Vector3::up(), hits, 4, 2.0f,
                                        LayerMask::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].collider, grenade);
    // A collider overlapped at the start has no real contact to report, so it comes with distance
    // 0, a zero point and a normal against the sweep. Callers must not read that point as a place
    // in the world.
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].point, Vector3::zero());
    EXPECT_EQ(hits[0].normal, Vector3::down());
    EXPECT_EQ(hits[1].collider, crate);
    // The sphere's top starts at y = 1 and the crate's underside is at 2.5, so it travels 1.5 of
    // the 2 allowed.
    EXPECT_NEAR(hits[1].distance, 1.5f, 1e-2f);
    EXPECT_NEAR(hits[1].point.y, 2.5f, 1e-2f);

    // With triggers on, the zone takes a slot too; a small buffer keeps what fits.
    n = Physics::SphereCastNonAlloc({0, 0.5f, 0}, 0.5f, Vector3::up(), hits, 2, 2.0f);
    // Three colliders qualify and there are two slots. The count returned is what was written, not
    // what was found, so reading up to n stays inside the array.
    EXPECT_EQ(n, 2);
    // The single sweep skips what it starts in.
    RaycastHit one;
    ASSERT_TRUE(Physics::SphereCast({0, 0.5f, 0}, 0.5f, Vector3::up(), one, 2.0f, LayerMask::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(one.collider, crate);

    // The centres are 0.2 apart and the radii add up to 0.35, so the grenade is in reach. The zone
    // is as well, and is left out only because triggers are ignored.
    auto inside = Physics::OverlapSphere({0.3f, 0.3f, 0}, 0.25f, LayerMask::Everything, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0], grenade);
    EXPECT_TRUE(Physics::CheckSphere({0, 3, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({0, 6, 0}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({1.5f, 1.5f, 1.5f}, 0.1f));  // inside the zone
    EXPECT_FALSE(Physics::CheckSphere({1.5f, 1.5f, 1.5f}, 0.1f, LayerMask::DefaultRaycastLayers,
                                      QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsTest, BodyPassingThroughATriggerEntersThenExitsOnce) {
    auto* zone = Box("zone", {0, 0, 0}, {1, 2, 2}, 0, true);
    // Both sides carry a recorder, since a trigger crossing must be told to the zone's object and
    // to the ball's, each naming the other's collider.
    auto* zoneRec = zone->gameObject()->AddComponent<Recorder>();
    auto* ball = SceneObject::Create("ball");
    ball->transform()->SetPosition({-3, 0, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    // Without gravity the ball keeps to the x axis. Its radius is 0.25 and the zone reaches from
    // -0.5 to 0.5, so it touches at about x = -0.75 and is clear again past 0.75.
    rb->SetUseGravity(false);
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->radius = 0.25f;
    auto* ballRec = ball->AddComponent<Recorder>();
    rb->SetVelocity({5, 0, 0});

    EXPECT_TRUE(Engine::RunUntil([&] { return zoneRec->triggerEnter > 0; }, 120));
    EXPECT_EQ(zoneRec->lastOther, sphere);
    EXPECT_EQ(ballRec->triggerEnter, 1);
    EXPECT_EQ(ballRec->lastOther, zone);
    EXPECT_LT(ball->transform()->position().x, 0);
    EXPECT_TRUE(Engine::RunUntil([&] { return zoneRec->triggerExit > 0; }, 120));
    EXPECT_GT(ball->transform()->position().x, 0.5f);
    // These extra frames give a repeated enter or exit time to show up before the counts are
    // checked.
    Engine::RunFrames(30);
    EXPECT_EQ(zoneRec->triggerEnter, 1);
    EXPECT_EQ(zoneRec->triggerExit, 1);
    EXPECT_EQ(ballRec->triggerExit, 1);
    EXPECT_GT(zoneRec->triggerStay, 0);
    EXPECT_EQ(zoneRec->collisionEnter + ballRec->collisionEnter, 0);  // triggers never collide
}

TEST_F(PhysicsTest, FallingBoxTouchesTheFloorOnceAndComesToRest) {
    auto* floor = Floor();
    auto* floorRec = floor->gameObject()->AddComponent<Recorder>();
    auto* box = SceneObject::Create("box");
    box->transform()->SetPosition({0, 2, 0});
    auto* rb = box->AddComponent<Rigidbody>();
    auto* col = box->AddComponent<BoxCollider>();
    auto* rec = box->AddComponent<Recorder>();

    Engine::RunFrames(180);
    EXPECT_EQ(rec->collisionEnter, 1);
    EXPECT_EQ(floorRec->collisionEnter, 1);
    EXPECT_EQ(rec->collisionExit, 0);
    // Stay is reported again and again while the box touches the floor, whereas enter must remain
    // at one through the landing and any settling.
    EXPECT_GT(rec->collisionStay, 10);
    EXPECT_EQ(rec->lastCollision.collider, floor);
    EXPECT_EQ(rec->lastCollision.rigidbody, nullptr);
    // Stops the test here if there are no contacts, because the lines below read contact 0.
    ASSERT_GT(rec->lastCollision.contactCount(), 0);
    EXPECT_EQ(rec->lastCollision.GetContact(0).thisCollider, col);
    EXPECT_EQ(rec->lastCollision.GetContact(0).otherCollider, floor);
    // The normal points towards the object being told: up for the box, and down in the floor's own
    // record further on.
    EXPECT_NEAR(rec->lastCollision.GetContact(0).normal.y, 1, 1e-2f);
    // The value is positive although the box falls, because it is the other side's velocity less
    // the receiver's own: 0 minus a negative speed.
    EXPECT_GT(rec->lastCollision.relativeVelocity.y, 3);  // it was falling onto a still floor
    EXPECT_EQ(floorRec->lastCollision.collider, col);
    EXPECT_EQ(floorRec->lastCollision.rigidbody, rb);
    EXPECT_NEAR(floorRec->lastCollision.GetContact(0).normal.y, -1, 1e-2f);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);

    // Lifted away: the pair exits once.
    rb->SetIsKinematic(true);
    box->transform()->SetPosition({0, 5, 0});
    // Let go at y = 5, the box has 4.5 to fall before it touches again. Three frames are enough to
    // report the exit and too few for a second landing.
    rb->SetIsKinematic(false);
    Engine::RunFrames(3);
    EXPECT_EQ(rec->collisionExit, 1);
}

TEST_F(PhysicsTest, LayerMatrixAndIgnoredPairsLetBodiesFallThrough) {
    auto* floor = Floor();
    // The spheres start alike at y = 1 above the same floor and 3 apart, so only the layer or the
    // ignored pair can make their falls differ.
    auto make = [](const char* name, float x, int layer) {
        auto* o = SceneObject::Create(name);
        o->layer = layer;
        o->transform()->SetPosition({x, 1, 0});
        o->AddComponent<Rigidbody>();
        return o->AddComponent<SphereCollider>();
    };
    auto* normal = make("normal", 0, 0);
    auto* ghost = make("ghost", 3, 9);
    auto* paired = make("paired", 6, 0);
    // Both rules are set with their arguments in one order and read back in the other, since an
    // ignored pair has no direction. The floor is on layer 0, so this rule lets the sphere on
    // layer 9 through.
    Physics::IgnoreLayerCollision(9, 0);
    Physics::IgnoreCollision(paired, floor);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 9));
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor, paired));
    Engine::RunFrames(60);
    EXPECT_NEAR(normal->transform()->position().y, 0.5f, 0.05f);
    EXPECT_LT(ghost->transform()->position().y, -2);
    EXPECT_LT(paired->transform()->position().y, -2);
    // Queries still see the ignored layer's colliders.
    EXPECT_TRUE(Physics::Raycast({3, 10, 0}, Vector3::down(), 20.0f));
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformIsHitWhereItIsNow) {
    auto* o = SceneObject::Create("part");
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* col = o->AddComponent<BoxCollider>();
    RaycastHit hit;
    // No frame has run since the body and box were added, so the query has to bring them into the
    // world itself.
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, col);
    EXPECT_EQ(hit.rigidbody, rb);
    o->transform()->SetPosition({10, 0, 0});  // no step in between
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, Vector3::forward(), 10.0f));
    ASSERT_TRUE(Physics::Raycast({10, 0, -5}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, col);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    Engine::RunFrames(10);
    // Compared exactly, not within a tolerance: the steps must not write even a rounded pose back
    // to a kinematic body's transform.
    EXPECT_EQ(o->transform()->position(), Vector3(10, 0, 0));  // kinematic: never pulled by gravity

    // A collider on a child follows the parent body.
    auto* child = SceneObject::Create("child", o->transform());
    child->transform()->SetLocalPosition({0, 3, 0});
    auto* childCol = child->AddComponent<SphereCollider>();
    // The child has no body of its own, so its collider belongs to the nearest one above it.
    EXPECT_EQ(childCol->attachedRigidbody(), rb);
    ASSERT_TRUE(Physics::Raycast({10, 3, -5}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, childCol);
    EXPECT_EQ(hit.rigidbody, rb);
    // Only the parent is moved, so the child's collider must be found through the body it belongs
    // to. At y = 3 the ray passes well over the parent's box.
    o->transform()->SetPosition({20, 0, 0});
    ASSERT_TRUE(Physics::Raycast({20, 3, -5}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, childCol);
}

// The world keeps each collider's body between syncs; a move to another parent or a body switched off or
// added shows at once, before any sync.
TEST_F(PhysicsTest, AttachedBodyFollowsReparentingAndBodiesSwitchedOnAndOff) {
    auto body = [](const char* name, float x) {
        auto* o = SceneObject::Create(name);
        o->transform()->SetPosition({x, 0, 0});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        return rb;
    };
    Rigidbody* a = body("a", 0);
    Rigidbody* b = body("b", 5);
    auto* part = SceneObject::Create("part", a->transform());
    auto* col = part->AddComponent<SphereCollider>();
    Engine::RunFrames(2);
    EXPECT_EQ(col->attachedRigidbody(), a);
    // The part keeps its world place at x = 0 although its new parent stands at 5; the ray at the
    // end of the test relies on that.
    part->transform()->SetParent(b->transform());
    EXPECT_EQ(col->attachedRigidbody(), b);
    // The same question is asked before and after a sync, so that the answer given at once and the
    // one the world keeps are both checked.
    Physics::SyncTransforms();
    EXPECT_EQ(col->attachedRigidbody(), b);
    b->SetEnabled(false);
    // With b off there is no body left above the part, so the answer is null; the earlier owner
    // must not come back.
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    Physics::SyncTransforms();
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    b->SetEnabled(true);
    EXPECT_EQ(col->attachedRigidbody(), b);
    // A body on the collider's own object comes before one on a parent. Once it is destroyed and a
    // frame has run, ownership falls back to b.
    auto* own = part->AddComponent<Rigidbody>();
    EXPECT_EQ(col->attachedRigidbody(), own);
    Engine::RunFrames(1);
    EXPECT_EQ(col->attachedRigidbody(), own);
    Destroy(own);
    Engine::RunFrames(1);
    EXPECT_EQ(col->attachedRigidbody(), b);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::forward(), hit));  // the part kept its place under b
    EXPECT_EQ(hit.collider, col);
    EXPECT_EQ(hit.rigidbody, b);
}

TEST_F(PhysicsTest, ImpulseAtAPointSpinsTheBodyAndAtTheCentreDoesNot) {
    auto make = [](float x) {
        auto* o = SceneObject::Create("crate");
        o->transform()->SetPosition({x, 5, 0});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        o->AddComponent<BoxCollider>();
        return rb;
    };
    Rigidbody* spun = make(0);
    Rigidbody* pushed = make(10);
    // The point is 0.5 along x from the centre, so the impulse gives a turning push of (0.5, 0, 0)
    // x (0, 0, 2) = (0, -1, 0). The other crate is pushed through its centre, where the arm is
    // zero.
    spun->AddForceAtPosition({0, 0, 2}, {0.5f, 5, 0}, ForceMode::Impulse);
    pushed->AddForceAtPosition({0, 0, 2}, {10, 5, 0}, ForceMode::Impulse);
    // Read before any frame runs: an impulse changes the velocity at the call. Both crates gain
    // the same speed wherever the push lands; only the spin differs.
    EXPECT_NEAR(spun->velocity().z, 2, 1e-3f);
    EXPECT_NEAR(pushed->velocity().z, 2, 1e-3f);
    // Push +z at +x: spin about -y by the right-hand formula the math library uses.
    EXPECT_LT(spun->angularVelocity().y, -1);
    EXPECT_NEAR(pushed->angularVelocity().magnitude(), 0, 1e-4f);
    Engine::RunFrames(30);
    EXPECT_GT(Quaternion::Angle(spun->transform()->rotation(), Quaternion::identity()), 20);
    EXPECT_LT(Quaternion::Angle(pushed->transform()->rotation(), Quaternion::identity()), 0.01f);

    // The angular cap holds.
    spun->SetMaxAngularVelocity(3);
    // This spin is about 101 long and must be cut to 3 at the call, then stay within the cap after
    // stepping.
    spun->SetAngularVelocity({10, -100, 10});
    EXPECT_NEAR(spun->angularVelocity().magnitude(), 3, 1e-3f);
    Engine::RunFrames(2);
    EXPECT_LE(spun->angularVelocity().magnitude(), 3.001f);
}

TEST_F(PhysicsTest, ThreeBodyRagdollChainFallsAndSettlesOnTheFloor) {
    Floor();
    std::vector<Rigidbody*> parts;
    std::vector<Collider*> cols;
    Transform* parent = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* o = SceneObject::Create("part", parent);
        if (parent) o->transform()->SetLocalPosition({0, -0.5f, 0});
        else o->transform()->SetPosition({0, 2, 0});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        rb->SetAngularDrag(0.01f);
        auto* c = o->AddComponent<CapsuleCollider>();
        c->radius = 0.1f;
        c->height = 0.5f;
        // Each capsule hangs from its part's origin down to 0.5 below, which is where the next
        // part's origin is, so the three start end to end at y = 2, 1.5 and 1.
        c->center = {0, -0.25f, 0};
        if (parent) {
            auto* j = o->AddComponent<CharacterJoint>();
            // The link goes to the part above, whose body was added on the previous turn of the
            // loop. The first part has no parent and so gets no joint.
            j->connectedBody = parent->gameObject()->GetComponent<Rigidbody>();
            j->enableProjection = true;
        }
        parts.push_back(rb);
        cols.push_back(c);
        parent = o->transform();
    }
    // Neighbouring capsules meet at their ends, and contacts there would work against the joints.
    // The double loop also visits each pair both ways and each collider with itself, so ignoring
    // must accept repeats and a collider paired with itself.
    for (Collider* a : cols)
        for (Collider* b : cols) Physics::IgnoreCollision(a, b);
    Engine::RunFrames(10);
    EXPECT_NEAR(parts[2]->transform()->position().y, 1, 1e-4f);  // kinematic: held up
    // Death: every part goes dynamic; a shove at the bottom.
    for (Rigidbody* rb : parts) {
        rb->SetIsKinematic(false);
        rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    }
    parts[2]->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    Engine::RunFrames(360);
    for (size_t i = 0; i < parts.size(); ++i) {
        Vector3 p = parts[i]->transform()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_GT(p.y, -0.05f) << i;
        // A part's position is its upper end, not its middle. Lying flat it is about one radius
        // up, 0.1, while a part left upright would have it near 0.5.
        EXPECT_LT(p.y, 0.6f) << i;
        EXPECT_LT(parts[i]->velocity().magnitude(), 0.2f) << i;
        EXPECT_LT(Vector3(p.x, 0, p.z).magnitude(), 3) << i;
    }
    // The chain held together.
    for (size_t i = 1; i < parts.size(); ++i)
        EXPECT_LT(Vector3::Distance(parts[i]->transform()->position(), parts[i - 1]->transform()->position()), 0.65f);
}

// A character joint with no connected body ties its part to the world where it was built, under gravity and a
// shove alike (Bullet's one-body form would have dragged it to the world's origin), and its limits stop a spin.
// A body with a short sleep delay sleeps that much sooner after it comes to rest; one beside it keeps the 2 s
// every body waits. Both do sleep, and a touch wakes the quick one like any other.
TEST_F(PhysicsTest, ShortSleepDelaySleepsSoonerAfterRest) {
    Floor();
    Rigidbody* bodies[2];
    for (int i = 0; i < 2; ++i) {
        auto* o = SceneObject::Create("box");
        o->transform()->SetPosition({i * 3.0f, 1, 0});
        o->AddComponent<BoxCollider>();
        bodies[i] = o->AddComponent<Rigidbody>();
    }
    bodies[0]->SetSleepDelay(0.5f);
    // -1 stands for not asleep yet, so the loop keeps the first time each body sleeps and the
    // asserts after it catch one that never does.
    float asleepAt[2] = {-1, -1};
    for (int frame = 0; frame < 300; ++frame) {
        Engine::Step();
        for (int i = 0; i < 2; ++i)
            if (asleepAt[i] < 0 && bodies[i]->IsSleeping()) asleepAt[i] = Time::time();
    }
    ASSERT_GT(asleepAt[0], 0);
    ASSERT_GT(asleepAt[1], 0);
    // Both boxes drop from the same height and so come to rest together, which leaves the delays
    // as the only difference: 2 - 0.5 = 1.5 s.
    EXPECT_NEAR(asleepAt[1] - asleepAt[0], 1.5f, 0.2f);
    EXPECT_NEAR(bodies[0]->transform()->position().y, 0.5f, 0.03f);  // at rest on the floor, not frozen above it
    bodies[0]->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    Engine::Step();
    EXPECT_FALSE(bodies[0]->IsSleeping());
}

TEST_F(PhysicsTest, CharacterJointToTheWorldHoldsItsPartOnItsPivot) {
    auto* o = SceneObject::Create("lamp");
    o->transform()->SetPosition({1, 3, -2});
    o->AddComponent<SphereCollider>()->radius = 0.1f;
    auto* rb = o->AddComponent<Rigidbody>();
    auto* joint = o->AddComponent<CharacterJoint>();
    joint->anchor = {0, 0.5f, 0};  // hangs half a metre below its pivot
    Engine::RunFrames(2);
    // The shove is 5 units of speed sideways, and the spin is about the line the lamp hangs on, so
    // the joint has to hold the pivot and stop a twist at once.
    rb->AddForce({4, 0, 3}, ForceMode::VelocityChange);
    rb->SetAngularVelocity({0, 6, 0});
    Engine::RunFrames(240);
    // The start (1, 3, -2) plus the anchor (0, 0.5, 0). Being well away from the origin, it would
    // show a joint tied to the wrong place in the world.
    Vector3 pivot{1, 3.5f, -2};
    EXPECT_NEAR(Vector3::Distance(o->transform()->position(), pivot), 0.5f, 0.02f);
    EXPECT_LT(Vector3::Distance(o->transform()->position(), {1, 3, -2}), 0.3f);  // swung back under it
    EXPECT_LT(rb->angularVelocity().magnitude(), 1.0f);
}

TEST_F(PhysicsTest, HooksReachTheBodysObjectAndRuntimeRemoval) {
    Floor();
    auto* root = SceneObject::Create("soldier");
    root->transform()->SetPosition({0, 1, 0});
    root->AddComponent<Rigidbody>();
    auto* rootRec = root->AddComponent<Recorder>();
    // The root has a body but no collider, so whatever it is told about contacts must come through
    // the foot. The foot's underside starts at 1 - 0.3 - 0.2 = 0.5 and falls that far.
    auto* foot = SceneObject::Create("foot", root->transform());
    foot->transform()->SetLocalPosition({0, -0.3f, 0});
    auto* footCol = foot->AddComponent<SphereCollider>();
    footCol->radius = 0.2f;
    auto* footRec = foot->AddComponent<Recorder>();
    Engine::RunFrames(60);
    // One touch is told to the collider's own object and to the object holding its body, once
    // each.
    EXPECT_EQ(footRec->collisionEnter, 1);
    EXPECT_EQ(rootRec->collisionEnter, 1);
    EXPECT_EQ(rootRec->lastCollision.GetContact(0).thisCollider, footCol);

    // Removing the body at run time leaves a static collider behind.
    Destroy(root->GetComponent<Rigidbody>());
    Engine::RunFrames(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, footCol);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Taken after the body is gone and compared after 30 more frames: nothing may still be pulling
    // the foot down.
    float y = foot->transform()->position().y;
    Engine::RunFrames(30);
    EXPECT_FLOAT_EQ(foot->transform()->position().y, y);
}

TEST_F(PhysicsTest, WalkableTrianglesComeFromStaticBoxesAndMeshes) {
    auto* floor = Floor();
    floor->walkable = true;
    // Left without the walkable mark, so it must add nothing to the result.
    auto* wall = Box("wall", {0, 1, 5}, {2, 2, 1});
    (void)wall;
    std::vector<Vector3> verts;
    std::vector<int> indices;
    Physics::CollectWalkableTriangles(LayerMask::Everything, verts, indices);
    // One box gives 8 shared corners and 6 faces x 2 triangles x 3 = 36 indices. Sharing corners
    // keeps the vertex count at 8.
    ASSERT_EQ(verts.size(), 8u);
    ASSERT_EQ(indices.size(), 36u);
    // Top face normals point up (clockwise from above in this left-handed world).
    int up = 0;
    for (size_t i = 0; i < indices.size(); i += 3) {
        Vector3 a = verts[indices[i]], b = verts[indices[i + 1]], c = verts[indices[i + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        if (n.y > 0.99f) {
            ++up;
            EXPECT_NEAR(a.y, 0, 1e-4f);
        }
    }
    EXPECT_EQ(up, 2);
    // Emptied so that the check below speaks only for the second call. Its mask lets in layer 4
    // alone, and the floor is on layer 0.
    verts.clear();
    indices.clear();
    Physics::CollectWalkableTriangles(1 << 4, verts, indices);
    EXPECT_TRUE(verts.empty());
}

}  // namespace
