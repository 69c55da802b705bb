// The third mission's second level: the car ride. The player rides the pickup truck down the road while two
// enemy cars with gunners on their beds race alongside; where the road ends he gets out and fights the cars
// and an enemy pickup from cover, then brings the helicopter down over a fuel tank.
#include "actors/player/PlayerHumanoid.h"
#include "actors/targets/ForBotShootTarget.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "actors/vehicles/BotCarController.h"
#include "actors/vehicles/Helicopter.h"
#include "actors/vehicles/HelicopterMover.h"
#include "actors/vehicles/HelicopterWayPoint.h"
#include "actors/vehicles/MotionDeltaHook.h"
#include "actors/vehicles/PlayerCarController.h"
#include "actors/vehicles/Transport_Pickup.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/WayPoint.h"
#include "combat/props/ExplodingObject.h"
#include "content/scenes/LevelBuilder.h"
#include "content/scenes/Mission3.h"
#include "levels/LevelInitializer.h"
#include "platform/animation/Spline.h"
#include "platform/core/Scene.h"

namespace {
using T = Shelter::ShelterType;
using D = Shelter::DirectionType;

SceneObject* Car(Transform* parent, const char* name, std::initializer_list<Vector3> road, float speed) {
    BezierSpline* path = Mission3::PlacePath((std::string(name) + "_Road").c_str(), parent, road);
    SceneObject* o = Place("EnemyCar", parent);
    if (!o) return nullptr;
    o->name = name;
    o->transform()->SetPosition(*road.begin());
    auto* car = o->GetComponent<BotCarController>();
    car->StartPath = path;
    car->Walker->speed = speed;
    Mission3::AnnounceKill(car->DestroyEvent, car);
    return o;
}

SceneObject* EnemyPickup(Transform* parent) {
    BezierSpline* path = Mission3::PlacePath("EnemyPickup_Road", parent, {{-2, 0, 95}, {-1, 0, 75}, {-4, 0, 60}});
    SceneObject* o = Place("PickupTruck", parent);
    if (!o) return nullptr;
    o->name = "EnemyPickup";
    o->transform()->SetPosition({-2, 0, 95});
    auto* truck = o->GetComponent<Transport_Pickup>();
    truck->StartPath = path;
    truck->Walker->speed = 7;
    truck->Health = 160;
    Mission3::AnnounceKill(truck->DestroyEvent, truck);
    return o;
}

// Flies in along its path when its wave starts and fires at the player from over the fuel tank; the tank
// is armed (and offered to the crosshair) once the helicopter hovers over it, so that it is not spent early.
class HelicopterAttack : public SceneComponent {
public:
    Ref<HelicopterMover> Mover;
    Ref<HelicopterWayPoint> Stop;
    Ref<ExplodingObject> Tank;
    void Start() override {
        if (!Mover || !Stop) return;
        Mover->MoveTo(Stop.Get());
        if (ForBotShootTarget* player = ForBotShootTarget::Instance()) Mover->ShootTo(player->AimTransform());
    }
    void Update() override {
        if (_armed || !Mover || Mover->IsMoving()) return;
        _armed = true;
        if (ExplodingObject* tank = Tank.Get()) {
            tank->CanReceiveDamage = true;
            if (Transform* target = tank->transform()->Find("Target")) target->gameObject()->SetActive(true);
        }
    }

private:
    bool _armed = false;
};

SceneObject* HelicopterOverTheTank(Transform* parent) {
    BezierSpline* path = Mission3::PlacePath("HelicopterPath", parent, {{30, 14, 90}, {18, 10, 75}, {6, 7, 62}, {3, 6.5f, 58}});
    auto* stopObject = SceneObject::Create("HelicopterStop", parent);
    stopObject->transform()->SetPosition({3, 6.5f, 58});
    auto* look = SceneObject::Create("LookAt", stopObject->transform());
    look->transform()->SetRotation(Quaternion::Euler(0, 180, 0));  // facing the player
    auto* stop = stopObject->AddComponent<HelicopterWayPoint>();
    stop->LookAt = look->transform();

    SceneObject* o = Place("EnemyHelicopter", parent);
    if (!o) return nullptr;
    o->transform()->SetPosition({30, 14, 90});
    o->transform()->SetRotation(Quaternion::Euler(0, 220, 0));
    auto* mover = o->GetComponent<HelicopterMover>();
    mover->Path = path;
    auto* heli = o->GetComponentInChildren<Helicopter>(true);
    // Bullets cannot hurt it: the player's crosshair is for the tank below it.
    if (auto* target = heli->GetComponentInChildren<ForPlayerShootTarget>(true)) target->gameObject()->SetActive(false);
    SceneObject* tankObject = Mission3::PlaceFuelTank(parent, {3, 0, 58}, 8);
    auto* tank = tankObject->GetComponent<ExplodingObject>();
    tank->CanReceiveDamage = false;
    if (Transform* target = tankObject->transform()->Find("Target")) target->gameObject()->SetActive(false);
    auto* attack = o->AddComponent<HelicopterAttack>();
    attack->Mover = mover;
    attack->Stop = stop;
    attack->Tank = tank;
    auto* relay = o->AddComponent<ConditionRelay>();
    relay->Target = heli;
    relay->TargetComponent = heli;
    Mission3::AnnounceKill(heli->DeadEvent, heli);
    return o;
}

void BuildLevel_3_2() {
    Mission3::SelectMissionOf("Levels/Level_3_2");
    LevelLayout l = LevelLayoutOf("Level_3_2");
    l.PlayerSpawn = {-3, 0, -8};
    l.Ground = {{{0, -0.5f, 40}, {44, 1, 120}}};
    l.Cover = {
        {{0, 0.5f, 41}, {1.6f, 1.0f, 0.5f}},  // where the ride ends
        {{3, 0.5f, 46}, {1.6f, 1.0f, 0.5f}},
    };
    l.Route = {{{0, 0, 40.3f}, T::Sit, D::Up}, {{3, 0, 45.3f}, T::Sit, D::Up}};
    l.Extras = {
        {0, [](Transform* p) { return Car(p, "EnemyCar_0", {{9, 0, -6}, {9, 0, 30}, {6, 0, 52}}, 7.5f); }},
        {0, [](Transform* p) { return Car(p, "EnemyCar_1", {{-11, 0, 0}, {-10, 0, 36}, {-5, 0, 55}}, 7); }},
        {0, [](Transform* p) { return EnemyPickup(p); }},
        {1, [](Transform* p) { return HelicopterOverTheTank(p); }},
    };
    l.Wire = [](const LevelParts& parts) {
        // The ride: seated at the start, out where the road ends, then to the first cover.
        BezierSpline* road = Mission3::PlacePath("Road", parts.Enemies, {{-3, 0, -8}, {-3, 0, 15}, {-2, 0, 36}});
        SceneObject* truckObject = Place("PickupTruck");
        if (!truckObject || !parts.Player) return;
        truckObject->name = "PlayerTruck";
        truckObject->transform()->SetPosition({-3, 0, -8});
        auto* truck = truckObject->GetComponent<Transport_Pickup>();
        truck->Health = 1e6f;  // the ride is not an objective: enemy fire does not blow up the player's seat
        if (auto* target = truckObject->GetComponentInChildren<ForPlayerShootTarget>(true)) target->gameObject()->SetActive(false);
        truck->Walker->speed = 7;
        if (parts.Player->Animation && parts.Player->Animation->GetAnimator)
            parts.Player->Animation->GetAnimator->gameObject()->AddComponent<MotionDeltaHook>();
        auto* ride = SceneObject::Create("CarRide")->AddComponent<PlayerCarController>();
        ride->Car = truck;
        ride->Player = parts.Player->GetComponent<PlayerHumanoid>();
        ride->Path = road;
        Ref<WayPoint> first = parts.Stops.empty() ? nullptr : parts.Stops.front();
        Ref<PlayerCarController> rideRef = ride;
        Ref<Transport_Pickup> truckRef = truck;
        Ref<BezierSpline> roadRef = road;
        parts.Initializer->StartEvent.AddListener(ride, [rideRef, truckRef, roadRef] {
            if (!rideRef || !truckRef) return;
            rideRef->Enter();
            truckRef->SetPath(roadRef.Get());
        });
        truck->DestinationEvent.AddListener(ride, [rideRef] {
            if (rideRef) rideRef->Exit();
        });
        Ref<Humanoid> player = parts.Player;
        ride->EndEvent.AddListener(ride, [player, first] {
            if (player && first) player->GoTo(first.Get());
        });
    };
    BuildLevel(l);
}
const SceneRecipeRegistration s_level_3_2("Level_3_2", &BuildLevel_3_2);
}  // namespace
