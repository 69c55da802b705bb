// Enemy cars and the pickup truck from their templates: the drive along the path, the wheels, the body,
// the destruction; and the player's ride in the truck.
#include <cmath>

#include "ActorsFixture.h"
#include "actors/enemies/SimpleBot.h"
#include "actors/vehicles/BotCarController.h"
#include "actors/vehicles/CarGunnerController.h"
#include "actors/vehicles/OpenableDoor.h"
#include "actors/vehicles/Transport_Pickup.h"
#include "combat/CombatLayers.h"
#include "combat/damage/IDamageable.h"
#include "frame/console/DevelopmentBuild.h"
#include "platform/animation/Spline.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Input.h"

namespace {
// Turns its object one degree about the vertical each physics step, before the car reads it.
class Turner : public SceneComponent {
public:
    bool on = false;
    int steps = 0;
    void FixedUpdate() override {
        if (!on) return;
        transform()->Rotate({0, 1, 0}, true);
        ++steps;
    }
};
}  // namespace

class CarsTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        CombatLayers::Setup();
        Random::InitState(8);
        auto* ground = SceneObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 20});
        ground->AddComponent<BoxCollider>()->size = {80, 1, 100};
        NavMesh::BakeBoxes({NavBox{{0, -0.5f, 20}, {80, 1, 100}}});
    }
    static BezierSpline* Path(std::vector<Vector3> points) {
        auto* path = SceneObject::Create("Path")->AddComponent<BezierSpline>();
        for (Vector3 p : points) path->AddPoint(p);
        path->AutoConstructSpline();
        return path;
    }
    template <class T>
    static T* Vehicle(const char* key, BezierSpline* path) {
        CreationBatch batch;
        SceneObject* o = TemplateRegistry::Find(key)->Build(nullptr);
        auto* v = o->GetComponent<T>();
        v->StartPath = path;
        return v;
    }
};

TEST_F(CarsTest, ACarDrivesItsPathRollingItsWheelsOnTheGroundAndSteeringIntoTheBend) {
    BezierSpline* path = Path({{0, 0, 0}, {0, 0, 15}, {12, 0, 30}});
    auto* car = Vehicle<BotCarController>("EnemyCar", path);
    Engine::RunFrames(30);
    EXPECT_GT(car->Speed(), 5);  // walker speed 8 m/s along its forward
    const float roll0 = car->Wheels[0].Rotation;
    float maxSteer = 0;
    for (int i = 0; i < 60 * 3; ++i) {
        Engine::Step();
        maxSteer = std::max(maxSteer, car->Steer());
    }
    EXPECT_GT(car->Wheels[0].Rotation - roll0, 8 * 2.5f * 90 * 0.8f);  // about 90 degrees per metre
    EXPECT_GT(maxSteer, 2);  // a right-hand bend steers right
    for (const CarWheel& w : car->Wheels) EXPECT_NEAR(w.Visual->position().y, w.Radius, 0.05f);
    ASSERT_TRUE(Engine::RunUntil([&] { return car->Speed() < 0.01f; }, 60 * 6));
    // Standing still: the steering relaxes, the roll is kept.
    const float roll = car->Wheels[0].Rotation;
    Engine::RunFrames(60);
    EXPECT_NEAR(car->Steer(), 0, 0.1f);
    EXPECT_FLOAT_EQ(car->Wheels[0].Rotation, roll);
}

TEST_F(CarsTest, SteeringFollowsTheYawChangeEvenAcrossNorth) {
    auto* o = SceneObject::Create("car");
    o->transform()->SetEulerAngles({0, 350, 0});
    auto* turner = o->AddComponent<Turner>();
    auto* car = o->AddComponent<BotCarController>();
    Engine::RunFrames(2);
    // One degree of yaw per physics step steers toward 80, clamped to 45; crossing 360 changes nothing.
    turner->on = true;
    float last = car->Steer();
    bool steady = true;
    for (int step = 0; step < 30; ++step) {
        Engine::RunUntil([&] { return turner->steps > step; }, 5);
        steady = steady && car->Steer() >= last - 1e-4f;
        last = car->Steer();
    }
    EXPECT_TRUE(steady);
    EXPECT_GT(car->Steer(), 44);
    EXPECT_LE(car->Steer(), 45);
}

TEST_F(CarsTest, ACarBlowsUpFromAnyHitsAddingUpToItsHealthAndHurtsWhatIsNear) {
    BezierSpline* path = Path({{0, 0, 0}, {0, 0, 40}});
    auto* car = Vehicle<BotCarController>("EnemyCar", path);
    auto* near = SceneObject::Create("Near");
    near->transform()->SetPosition({3, 1, 8});
    near->AddComponent<BoxCollider>()->size = {1, 2, 1};
    auto* victim = near->AddComponent<HitRecorder>();
    Engine::RunFrames(60);
    SimpleBot* gunner = car->GetComponentInChildren<SimpleBot>();
    ASSERT_NE(gunner, nullptr);
    EXPECT_TRUE(gunner->transform()->IsChildOf(car->transform()));  // rides with the car
    int destroyed = 0;
    car->DestroyEvent.AddListener([&] { ++destroyed; });
    car->OnDamage(DamageData{DamageTypes::Fire, 60});
    EXPECT_TRUE(car->IsAlive());
    car->OnDamage(DamageData{DamageTypes::RifleLight, 60});
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(car->IsComplete());
    EXPECT_FALSE(car->Walker->enabled());
    EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(gunner->transform()->IsChildOf(car->transform()));
    EXPECT_EQ(car->Renderers[0]->sharedMaterial()->name, "Burnt");
    ASSERT_FALSE(victim->hits.empty());
    EXPECT_EQ(victim->hits.back().Type, DamageTypes::Explosion);
    EXPECT_FALSE(gunner->IsAlive());  // the blast takes the gunner with it
    const float z = car->transform()->position().z;
    Engine::RunFrames(20);
    EXPECT_GT(car->transform()->position().z, z + 0.5f);  // the wreck rolls on with its speed
    car->OnDamage(DamageData{DamageTypes::Explosion, 500});
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CarsTest, TheTrucksBodyShakesOnlyWhileDrivingAndItReportsTheEndOfItsPath) {
    BezierSpline* path = Path({{0, 0, 0}, {0, 0, 20}});
    auto* truck = Vehicle<Transport_Pickup>("PickupTruck", path);
    int arrived = 0;
    truck->DestinationEvent.AddListener([&] { ++arrived; });
    float shake = 0;
    for (int i = 0; i < 60 * 2; ++i) {
        Engine::Step();
        shake = std::max(shake, truck->BodyShakeAngles().magnitude());
    }
    EXPECT_GT(shake, 0.3f);
    EXPECT_LE(shake, truck->BodyShakeMaxAngles * 1.5f);
    ASSERT_TRUE(Engine::RunUntil([&] { return arrived > 0; }, 60 * 4));
    EXPECT_EQ(arrived, 1);
    Engine::RunFrames(60);
    EXPECT_NEAR(truck->BodyShakeAngles().magnitude(), 0, 1e-4f);  // settled
    EXPECT_NEAR(truck->BrakeAngle(), 0, 0.05f);
    truck->DoorOpen();
    Engine::RunFrames(60);
    EXPECT_FLOAT_EQ(truck->LeftDoor->OpenValue(), 1);
    truck->DoorClose();
    Engine::RunFrames(20);
    EXPECT_GT(truck->LeftDoor->OpenValue(), 0);
    Engine::RunFrames(30);
    EXPECT_FLOAT_EQ(truck->LeftDoor->OpenValue(), 0);
}

// The D key swings a door open and shut again in a development build, and does nothing in a shipped one.
TEST_F(CarsTest, TheDevelopersKeyTogglesADoorOnlyInADevelopmentBuild) {
    SceneObject* o = nullptr;
    OpenableDoor* door = nullptr;
    {
        CreationBatch built;  // wakes the door once it is set up, as a scene's door
        o = SceneObject::Create("Door");
        o->transform()->SetLocalEulerAngles({0, 350, 0});
        door = o->AddComponent<OpenableDoor>();
        door->Door = o->transform();
        door->OpenAngle = 40;
        door->OpenTime = door->CloseTime = 0.5f;
    }
    auto press = [] {
        Input::SimulateKey(KeyCode::D, true);
        Engine::Step();
        Input::SimulateKey(KeyCode::D, false);
    };
    press();
    EXPECT_EQ(door->IsOpen(), DevelopmentBuild::IsOn);
    Engine::RunFrames(40);
    EXPECT_FLOAT_EQ(door->OpenValue(), DevelopmentBuild::IsOn ? 1.0f : 0.0f);
    if (DevelopmentBuild::IsOn) {
        EXPECT_NEAR(Mathf::DeltaAngle(o->transform()->localEulerAngles().y, 30), 0, 0.01f);
    }
    press();
    EXPECT_FALSE(door->IsOpen());
    // Held down, the key toggles once.
    Input::SimulateKey(KeyCode::D, true);
    Engine::RunFrames(5);
    Input::SimulateKey(KeyCode::D, false);
    EXPECT_EQ(door->IsOpen(), DevelopmentBuild::IsOn);
}
