// The boss's phases on the real rig, the cobra on its own animator, and the player's ride in the truck.
#include <cmath>
#include <string>
#include <vector>

#include "ActorsFixture.h"
#include "actors/enemies/Bot_Boss_1.h"
#include "actors/enemies/CobraController.h"
#include "actors/player/PlayerHumanoid.h"
#include "actors/vehicles/MotionDeltaHook.h"
#include "actors/vehicles/PlayerCarController.h"
#include "actors/vehicles/Transport_Pickup.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidInput.h"
#include "characters/HumanoidMotion.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "combat/CombatLayers.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

// Each test gets a flat floor on which physics and navigation agree: both boxes are 1 high and
// centred at y = -0.5, so their tops lie at y = 0.
class BossCobraRideTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        CombatLayers::Setup();
        // A fixed seed makes random choices drawn from this generator repeat from run to run.
        Random::InitState(6);
        auto* ground = SceneObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
        // The collider's box is given a second time because the mesh is baked from the boxes
        // passed in, not from the scene.
        NavMesh::BakeBoxes({NavBox{{0, -0.5f, 0}, {60, 1, 60}}});
    }
    // Builds a way point with its Shelter on a child object rather than on the point itself. The
    // yaw is in degrees.
    static WayPoint* Point(const char* name, Vector3 at, float yaw = 0) {
        auto* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        o->transform()->SetEulerAngles({0, yaw, 0});
        auto* wp = o->AddComponent<WayPoint>();
        SceneObject::Create("Shelter", o->transform())->AddComponent<Shelter>()->Type = Shelter::ShelterType::Stay;
        return wp;
    }
};

// One long run, in which each phase starts from the state the last one left: walk to the point,
// turn, shoot, stand, shoot again, move on and die.
TEST_F(BossCobraRideTest, TheBossTurnsToItsAimThenAlternatesShootingAndStandingAndMovesOnWhenTold) {
    WayPoint* first = Point("BossPoint", {0, 0, 4});
    WayPoint* second = Point("BossPoint2", {5, 0, 4});
    Bot_Boss_1* boss = nullptr;
    {
        // The target and both phase times are assigned before this scope closes the batch.
        CreationBatch batch;
        SceneObject* o = TemplateRegistry::Find("Boss")->Build(nullptr);
        o->transform()->SetEulerAngles({0, 180, 0});  // facing away from its aim at first
        boss = o->GetComponent<Bot_Boss_1>();
        boss->TargetPoint = first;
        boss->ShootTime = 5;
        boss->StayTime = 2;
    }
    HumanoidInput* input = boss->Controlled->Input.Get();
    Transform* aim = boss->Controlled->IK->LookAtPoint.Get();
    // The aim lies in +z from the boss's point at z = 4, opposite to the yaw of 180 that the boss
    // was built with, so there is a real turn to watch.
    auto* player = SceneObject::Create("PlayerAim");
    player->transform()->SetPosition({0, 1.4f, 20});
    aim->GetComponent<SceneComponent>();
    // The look-at point is hung on the player object with its local position zeroed, which puts it
    // exactly at (0, 1.4, 20).
    aim->SetParent(player->transform(), false);
    aim->SetLocalPosition({});
    ASSERT_TRUE(Engine::RunUntil([&] { return boss->Controlled->Motion->IsDestination && boss->ShootTimer() > 0; }, 60 * 10));
    // Turning first: the timer runs, the trigger stays up.
    bool firedWhileTurning = false;
    ASSERT_TRUE(Engine::RunUntil([&] {
        // Collected inside the condition, since a check after the wait would miss a trigger pulled
        // and released during the turn.
        firedWhileTurning = firedWhileTurning || (!boss->BodyAimed() && input->Shooting);
        return boss->BodyAimed();
    }, 60 * 3));
    EXPECT_FALSE(firedWhileTurning);
    EXPECT_TRUE(Engine::RunUntil([&] { return input->Shooting; }, 10));
    // Then the standing phase, and a point handed over now waits for 3 s of the next shooting phase.
    ASSERT_TRUE(Engine::RunUntil([&] { return !input->Shooting && boss->StayTimer() > 0; }, 60 * 6));
    boss->SetNextWayPoint(second);
    ASSERT_TRUE(Engine::RunUntil([&] { return input->Shooting; }, 60 * 3));
    // Timed from the return to shooting, not from the hand-over. ShootTime is 5, so a change of
    // target near 3 s shows that the boss cuts the phase short instead of finishing it.
    const float shootingFrom = Time::time();
    ASSERT_TRUE(Engine::RunUntil([&] { return boss->TargetPoint.Get() == second; }, 60 * 5));
    EXPECT_NEAR(Time::time() - shootingFrom, 3, 0.25f);
    EXPECT_FALSE(input->Shooting);
    EXPECT_TRUE(Engine::RunUntil([&] {
        // Height is left out, so only the distance along the ground has to fall below 0.5.
        Vector3 d = boss->transform()->position() - second->transform()->position();
        return std::sqrt(d.x * d.x + d.z * d.z) < 0.5f;
    }, 60 * 10));

    std::vector<float> healths;
    boss->IHealthChangedEvent().AddListener([&](float h) { healths.push_back(h); });
    int deaths = 0;
    boss->DeadEvent.AddListener([&](DamageData) { ++deaths; });
    // The first hit leaves 4, and the second takes it to 4 - 8 = -4. The event passes that on,
    // while Health() reads 0.
    boss->OnDamage(DamageData{DamageTypes::RifleLight, 396});
    boss->OnDamage(DamageData{DamageTypes::RifleLight, 8});
    EXPECT_EQ(healths, (std::vector<float>{4, -4}));  // the killing hit reports the unclamped value
    EXPECT_FLOAT_EQ(boss->Health(), 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(boss->IsComplete());
    EXPECT_FALSE(input->Shooting);
}

// The steps build on each other: the cobra has to arrive before it will rear, and has to be dead
// before the last GoTo.
TEST_F(BossCobraRideTest, TheCobraCrawlsAtItsAnimationsSpeedTurnsToItsPointRearsAndDies) {
    SceneObject* o = Instantiate("Cobra");
    auto* cobra = o->GetComponent<CobraController>();
    auto* point = SceneObject::Create("Rock");
    point->transform()->SetPosition({3, 0, 4});
    // Seen from the origin, the rock at (3, 0, 4) lies at a heading of about 37 degrees, so a yaw
    // of 90 is not met just by crawling there; it takes a turn of its own.
    point->transform()->SetEulerAngles({0, 90, 0});
    int arrivals = 0;
    cobra->DestinationEvent.AddListener([&] { ++arrivals; });
    cobra->GoTo(point->transform());
    Engine::RunFrames(30);
    EXPECT_TRUE(cobra->IsMoving());
    EXPECT_TRUE(cobra->GetAnimator->GetBool("IsMoving"));
    const float speed = cobra->GetAnimator->GetFloat("MoveSpeed");
    EXPECT_GT(speed, 0.5f);  // from the crawl clip's curve
    cobra->Terrifield();     // ignored while crawling
    EXPECT_FALSE(cobra->GetAnimator->GetBool("Terrifield"));
    ASSERT_TRUE(Engine::RunUntil([&] { return arrivals > 0; }, 60 * 10));
    // The distance has to be zero, not merely small: the cobra ends exactly on its point.
    EXPECT_FLOAT_EQ((o->transform()->position() - point->transform()->position()).magnitude(), 0);
    EXPECT_FALSE(cobra->IsMoving());
    Engine::RunFrames(90);
    EXPECT_LT(Quaternion::Angle(o->transform()->rotation(), point->transform()->rotation()), 2);  // then aligns
    cobra->Terrifield();
    // The same call is accepted now that the cobra is at rest. Checking the animator's current
    // state, and not just its flag, shows that the transition really took place.
    EXPECT_TRUE(Engine::RunUntil([&] { return cobra->GetAnimator->GetCurrentAnimatorStateInfo(0).IsName("Terrifield"); }, 40));

    int deaths = 0;
    cobra->DeadEvent.AddListener([&] { ++deaths; });
    cobra->OnDamage(DamageData{DamageTypes::RifleLight, 9.5f});
    EXPECT_EQ(deaths, 1);
    // The 9.5 above was enough to kill, so this hit lands on a dead cobra and must not raise the
    // event again.
    cobra->OnDamage(DamageData{DamageTypes::RifleLight, 5});
    EXPECT_EQ(deaths, 1);
    auto* away = SceneObject::Create("Away");
    away->transform()->SetPosition({-5, 0, -5});
    cobra->GoTo(away->transform());
    // Read after GoTo and compared exactly, so even a small step during the next 60 frames would
    // fail the test.
    const Vector3 at = o->transform()->position();
    Engine::RunFrames(60);
    EXPECT_EQ(o->transform()->position(), at);  // a dead snake stays put
}

// Follows one ride from start to finish. The event list is compared whole at each stage, so a call
// that should be ignored shows up as an unwanted extra entry.
TEST_F(BossCobraRideTest, ThePlayerRidesTheTruckAndGetsOutOntoTheGroundWithTheDoorOpening) {
    SceneObject* playerObject = Instantiate("Player");
    auto* player = playerObject->GetComponent<PlayerHumanoid>();
    ASSERT_NE(player, nullptr);
    Humanoid* hub = player->Controlled.Get();
    Animator* animator = hub->Animation->GetAnimator.Get();
    animator->gameObject()->AddComponent<MotionDeltaHook>();
    SceneObject* truckObject = Instantiate("PickupTruck");
    truckObject->transform()->SetPosition({0, 0, 5});
    auto* truck = truckObject->GetComponent<Transport_Pickup>();
    auto* ride = SceneObject::Create("Ride")->AddComponent<PlayerCarController>();
    ride->Car = truck;
    ride->Player = player;
    std::vector<std::string> events;
    ride->EnterEvent.AddListener([&] { events.push_back("enter"); });
    ride->OpenDoorEvent.AddListener([&] { events.push_back("door"); });
    ride->EndEvent.AddListener([&] { events.push_back("end"); });
    Engine::RunFrames(10);

    ride->Exit();  // not in the car: nothing
    Engine::RunFrames(5);
    EXPECT_TRUE(events.empty());

    ride->Enter();
    ride->Enter();  // already seated
    EXPECT_TRUE(ride->IsEntered());
    // One entry, although Enter was called twice.
    EXPECT_EQ(events, (std::vector<std::string>{"enter"}));
    EXPECT_TRUE(hub->transform()->IsChildOf(truck->transform()));
    Engine::RunFrames(20);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Car_Sit"));
    // The truck drives off with the player on board.
    truckObject->transform()->SetPosition({2, 0, 9});
    // The truck was moved by setting its position, not by driving, so the match below shows that
    // the player is carried along with the seat.
    Engine::RunFrames(2);
    EXPECT_NEAR(hub->transform()->position().z, truck->SitPositions[0]->position().z, 1e-3f);

    ride->Exit();
    // Raised as soon as Exit returns. Getting out then takes many frames, so the test waits for
    // the flag to drop.
    EXPECT_TRUE(ride->IsExiting());
    ride->Enter();  // ignored on the way out
    ASSERT_TRUE(Engine::RunUntil([&] { return !ride->IsExiting(); }, 60 * 8));
    // The door event has to come before the end, and the Enter made on the way out leaves no
    // second "enter".
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "door", "end"}));
    EXPECT_TRUE(truck->LeftDoor->IsOpen());
    // With no parent left, the truck can no longer carry the player along.
    EXPECT_EQ(hub->transform()->parent(), nullptr);
    EXPECT_FALSE(ride->IsEntered());
    // Moved out sideways by the animation and settled just under the mesh surface.
    const Vector3 seat = truck->SitPositions[0]->position();
    // Both heights are zeroed, so only the horizontal distance from the seat counts.
    EXPECT_GT((Vector3{hub->transform()->position().x, 0, hub->transform()->position().z} - Vector3{seat.x, 0, seat.z}).magnitude(), 0.5f);
    // The tolerance accepts heights from -0.11 to 0.01, which includes standing exactly on the
    // floor's top at 0.
    EXPECT_NEAR(hub->transform()->position().y, -0.05f, 0.06f);
}
