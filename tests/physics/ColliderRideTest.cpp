/*
 * Follows a box collider through parenting under a kinematic car, a move of that car and release
 * to the scene root, with downward rays as the probe. Frames run before each group of rays, so the
 * answers come from a stepped world.
 */
#include <gtest/gtest.h>
#include "support/EngineFixture.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

// A collider that rides on another object's body (a passenger seated in a vehicle) and gets off again.
class ColliderRideTest : public EngineTest {};

TEST_F(ColliderRideTest, AColliderThatLeavesABodyIsQueriedWhereItNowStands) {
    auto* car = SceneObject::Create("car");
    car->AddComponent<BoxCollider>()->size = {2, 1, 4};
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* rider = SceneObject::Create("rider");
    rider->transform()->SetPosition({10, 0, 0});
    auto* riderBox = rider->AddComponent<BoxCollider>();
    riderBox->size = {0.5f, 2, 0.5f};
    Engine::RunFrames(2);

    rider->transform()->SetParent(car->transform(), false);
    rider->transform()->SetLocalPosition({0, 1.5f, 0});
    Engine::RunFrames(2);
    RaycastHit hit;
    // The rider's top is at 1.5 + 1 = 2.5 and the car's at 0.5, so a ray from above meets the
    // rider first.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 20));
    EXPECT_EQ(hit.collider, riderBox);  // part of the car's body now
    car->transform()->SetPosition({0, 0, 5});
    Engine::RunFrames(2);

    rider->transform()->SetParent(nullptr, true);
    rider->transform()->SetPosition({-6, 0, 0});
    Engine::RunFrames(2);
    ASSERT_TRUE(Physics::Raycast({-6, 10, 0}, Vector3::down(), hit, 20));
    EXPECT_EQ(hit.collider, riderBox);
    // The old seat is now at z = 5. The car still lies under this ray, so a hit is allowed as long
    // as it is not the rider.
    EXPECT_FALSE(Physics::Raycast({0, 10, 5}, Vector3::down(), hit, 20) && hit.collider == riderBox);
}
