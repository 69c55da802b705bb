// The vehicles of the levels, built from primitives: the enemy helicopter, the enemy car (with a gunner on
// its bed), the pickup truck, the boss soldier and the cobra.
#include <memory>

#include "actors/cameras/MainCameraCarShake.h"
#include "actors/enemies/Bot_Boss_1.h"
#include "actors/enemies/CobraController.h"
#include "actors/enemies/SimpleBot.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "actors/vehicles/BotCarController.h"
#include "actors/vehicles/CarGunnerController.h"
#include "actors/vehicles/Helicopter.h"
#include "actors/vehicles/HelicopterMover.h"
#include "actors/vehicles/HelicopterSmoke.h"
#include "actors/vehicles/OpenableDoor.h"
#include "actors/vehicles/Transport_Pickup.h"
#include "characters/Boss_1_CombatController.h"
#include "characters/Boss_1_LookOutController.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/Shelter.h"
#include "combat/CombatLayers.h"
#include "combat/damage/RagdollDeath.h"
#include "combat/weapons/WeaponHelicopterRifle.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "content/templates/EnemyMachines.h"
#include "content/templates/EnemyRig.h"
#include "content/templates/PrimitiveVisuals.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Spline.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

namespace PV = PrimitiveVisuals;

namespace {
// Paints shared between parts that must match: the truck's shell and its door use kTruckPaint, the
// helicopter's hull and tail use kHeliPaint. A change here recolours both.
constexpr Color kCarPaint{0.55f, 0.12f, 0.1f};
constexpr Color kTruckPaint{0.25f, 0.4f, 0.3f};
constexpr Color kHeliPaint{0.3f, 0.34f, 0.24f};
constexpr Color kTyre{0.08f, 0.08f, 0.08f};
constexpr Color kGlass{0.55f, 0.7f, 0.8f};

// The static local is filled on the first call and handed out after that, so every car built by
// BuildCar points at the same material. Changing it through one car would change how all burnt
// cars look.
std::shared_ptr<Material> Burnt() {
    static std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>();
        mat->name = "Burnt";
        mat->SetColor(Color(0.12f, 0.11f, 0.1f, 1));
        return mat;
    }();
    return m;
}

Transform* Node(const char* name, Transform* parent, Vector3 local) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    return o->transform();
}

// Callers whose vehicle can die keep the result and call DisableTarget on it from their death
// event.
ForPlayerShootTarget* ShootTarget(Transform* parent, Vector3 local) {
    return Node("SelfTarget", parent, local)->gameObject()->AddComponent<ForPlayerShootTarget>();
}

// Four wheels under axle points; their visuals are placed on the ground by the drive.
std::vector<CarWheel> Wheels(Transform* root, float halfTrack, float halfBase, float radius) {
    std::vector<CarWheel> wheels;
    // Axles start 0.4 plus one radius above the root, the same 0.4 by which BuildCar lifts the
    // body. With radius 0.38 that is 0.78. The first two entries lie at +halfBase, the front, and
    // the order matters because the loop tells front from rear by index.
    const Vector3 at[4] = {{-halfTrack, radius + 0.4f, halfBase}, {halfTrack, radius + 0.4f, halfBase},
                           {-halfTrack, radius + 0.4f, -halfBase}, {halfTrack, radius + 0.4f, -halfBase}};
    for (int i = 0; i < 4; ++i) {
        // The temporary string lives until the end of this full expression, so c_str() stays valid
        // for the whole call to Node.
        Transform* axle = Node(("Axle" + std::to_string(i)).c_str(), root, at[i]);
        Transform* visual = Node("Wheel", axle, {});
        // A cylinder stands along Y, so it is turned 90 degrees about Z to lie across the car. The
        // turn sits on the primitive, not on the Wheel node, which leaves the node's own rotation
        // at zero for the code that receives it in CarWheel.
        PV::Add(visual, PrimitiveType::Cylinder, {radius * 2, 0.12f, radius * 2}, kTyre)->transform()->SetLocalEulerAngles({0, 0, 90});
        wheels.push_back({visual, i < 2, 0, radius});
    }
    return wheels;
}

// The shape every car shares: a kinematic body moved by its walker, a collider on the enemies' layer, the
// painted body with its glass, four wheels and the burnt look; `C` is the vehicle's component.
struct CarLayout {
    Vector3 size;
    Color paint;
    // Half distances from the car's middle to its wheels: a halfTrack of 0.85 puts them at x =
    // -0.85 and x = 0.85.
    float halfTrack, halfBase, wheelRadius;
    float health;
};

// C must offer Walker, Body, Renderers, Wheels, ExplodedMaterial and Health, as these are filled
// here for every car. The caller gets the component back and adds what is special to its vehicle,
// reaching the root through gameObject().
template <class C>
C* BuildCar(Transform* parent, const char* name, const CarLayout& l) {
    auto* root = SceneObject::Create(name, parent);
    root->layer = CombatLayers::EnemyBody;
    auto* box = root->AddComponent<BoxCollider>();
    box->size = l.size;
    // The box rests on the body's 0.4 lift, not on the ground. For a height of 1.3 the centre is
    // 0.4 + 0.65 = 1.05, so the collider spans 0.4 to 1.7.
    box->center = {0, 0.4f + l.size.y * 0.5f, 0};
    auto* rb = root->AddComponent<Rigidbody>();
    // While the body is kinematic, forces do not move it and the mass below has no effect on its
    // path. The walker is what drives the root.
    rb->SetIsKinematic(true);
    rb->SetMass(900);
    auto* walker = root->AddComponent<BezierWalker>();
    walker->speed = 8;
    walker->SetEnabled(false);  // the car sets its path at start
    Transform* body = Node("Body", root->transform(), {0, 0.4f, 0});
    auto* car = root->AddComponent<C>();
    car->Walker = walker;
    car->Body = body;
    // Shell and glass meet exactly. The shell's top is at 0.3 + 0.275 = 0.575 of the height and
    // the glass starts at 0.8 - 0.225 = 0.575, so changing one factor alone opens a gap or an
    // overlap. Only these two go into Renderers; the wheels are left out.
    car->Renderers.push_back(PV::Add(body, PrimitiveType::Cube, {l.size.x, l.size.y * 0.55f, l.size.z}, l.paint, {0, l.size.y * 0.3f, 0}));
    car->Renderers.push_back(PV::Add(body, PrimitiveType::Cube, {l.size.x * 0.9f, l.size.y * 0.45f, l.size.z * 0.4f}, kGlass,
                                     {0, l.size.y * 0.8f, l.size.z * 0.12f}));
    car->Wheels = Wheels(root->transform(), l.halfTrack, l.halfBase, l.wheelRadius);
    car->ExplodedMaterial = Burnt();
    car->Health = l.health;
    return car;
}

SceneObject* BuildEnemyCar(Transform* parent) {
    // The values fill CarLayout by position: size, paint, half track, half base, wheel radius,
    // health. Reordering the struct's fields would silently change what these numbers mean.
    auto* car = BuildCar<BotCarController>(parent, "EnemyCar", {{1.8f, 1.3f, 4.2f}, kCarPaint, 0.85f, 1.4f, 0.38f, 120});
    SceneObject* root = car->gameObject();
    auto* self = ShootTarget(root->transform(), {0, 1.2f, 0});
    // The listeners hold a Ref and test it before use, because the event may come after the target
    // or the effect has been destroyed.
    Ref<ForPlayerShootTarget> selfRef = self;
    car->DestroyEvent.AddListener(car, [selfRef] {
        if (selfRef) selfRef->DisableTarget();
    });
    // The effect is built now, while the listener is being made, and stays inactive under the car.
    // The event only switches it on.
    car->DestroyEvent.AddListener(car, [fire = Ref<SceneObject>(BuildFireEffect(root->transform(), {0, 1.4f, 0.8f}, 1.2f))] {
        if (fire) fire->SetActive(true);
    });

    // The gunner rides on the bed behind the cab, fighting from a standing spot.
    Transform* seat = Node("GunnerParent", root->transform(), {0, 0.9f, -1.2f});
    // Same local point as the seat above, but a separate node: this one carries the Shelter the
    // gunner fights from, while the seat is a bare transform handed over as his parent.
    auto* spot = Node("GunnerPosition", root->transform(), {0, 0.9f, -1.2f})->gameObject();
    auto* shelter = spot->AddComponent<Shelter>();
    shelter->Type = Shelter::ShelterType::Idle;
    // Looked up by name when a car is built, not during static initialisation, since the soldier
    // registers itself in another source file and the order between the two is not fixed. Without
    // that template the car is still built, just with no gunner or mount.
    const ObjectTemplate* soldier = TemplateRegistry::Find("EnemySoldier");
    if (soldier) {
        SceneObject* gunnerObject = soldier->Build(root->transform());
        gunnerObject->name = "Gunner";
        auto* gunner = gunnerObject->GetComponent<SimpleBot>();
        auto* mount = root->AddComponent<CarGunnerController>();
        mount->Gunner = gunner;
        mount->GunnerPosition = shelter;
        mount->GunnerParent = seat;
        Ref<CarGunnerController> mountRef = mount;
        car->DestroyEvent.AddListener(car, [mountRef] {
            if (mountRef) mountRef->OnCarDestroy();
        });
    }
    return root;
}

SceneObject* BuildPickup(Transform* parent) {
    auto* truck = BuildCar<Transport_Pickup>(parent, "PickupTruck", {{2.0f, 1.5f, 5.0f}, kTruckPaint, 0.95f, 1.7f, 0.42f, 200});
    SceneObject* root = truck->gameObject();
    // Seats, camera point and door hang from the body, not the root, so they follow any motion
    // given to the body on top of the root's path.
    Transform* body = truck->Body.Get();
    truck->SitPositions.push_back(Node("Seat", body, {-0.45f, 0.35f, 0.4f}));
    truck->SitPositions.push_back(Node("Seat2", body, {0.45f, 0.35f, 0.4f}));
    truck->CameraPoint = Node("CameraPoint", body, {0.6f, 2.3f, -3.5f});
    truck->CameraPoint->SetLocalEulerAngles({12, 0, 0});
    // The hinge sits on the left side, at half the 2.0 width. The panel is 1.0 long and shifted
    // back by 0.5, so it reaches from the hinge to one unit behind it, and turning the hinge
    // swings the door about its front edge.
    Transform* hinge = Node("LeftDoorHinge", body, {-1.0f, 0.7f, 1.0f});
    PV::Add(hinge, PrimitiveType::Cube, {0.06f, 0.7f, 1.0f}, kTruckPaint, {0, 0, -0.5f});
    auto* door = hinge->gameObject()->AddComponent<OpenableDoor>();
    door->Door = hinge;
    door->OpenAngle = -70;
    door->OpenTime = 0.6f;
    door->CloseTime = 0.6f;
    truck->LeftDoor = door;
    ShootTarget(root->transform(), {0, 1.3f, 0});
    return root;
}

// Two levels share the work: the root carries the mover, while the Body child carries the
// collider, the rigidbody, the Helicopter component and the guns. DeadEvent at the end ties them
// together, since the mover has to be told when the body dies.
SceneObject* BuildHelicopter(Transform* parent) {
    auto* root = SceneObject::Create("EnemyHelicopter", parent);
    auto* mover = root->AddComponent<HelicopterMover>();
    mover->MoveSpeed = 6;
    mover->MoveDampTime = 30;
    mover->MinRollSpeed = 1;
    mover->MaxRollSpeed = 8;
    mover->RollCurve = Curve::Linear(0, 0, 1, 1);
    mover->ShootDuration = 2.5f;
    mover->DelayDuration = 3;
    mover->AngleLimit = {40, 40};

    auto* bodyObject = SceneObject::Create("Body", root->transform());
    bodyObject->layer = CombatLayers::EnemyBody;
    auto* box = bodyObject->AddComponent<BoxCollider>();
    box->size = {1.8f, 1.6f, 3.6f};
    auto* rb = bodyObject->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetMass(1500);
    std::vector<Ref<MeshRenderer>> renderers;
    renderers.push_back(PV::Add(bodyObject->transform(), PrimitiveType::Capsule, {1.8f, 1.8f, 1.8f}, kHeliPaint));
    // Lays the upright capsule along Z. back() means the hull only until the next push_back, so
    // this line has to stay right after it.
    renderers.back()->transform()->SetLocalEulerAngles({90, 0, 0});
    renderers.push_back(PV::Add(bodyObject->transform(), PrimitiveType::Sphere, {1.3f, 1.0f, 1.2f}, kGlass, {0, 0.2f, 1.2f}));
    // Both blades are children of one node, so turning that node spins the whole cross.
    Transform* rotor = Node("Rotor", bodyObject->transform(), {0, 1.1f, 0});
    PV::Add(rotor, PrimitiveType::Cube, {7.0f, 0.05f, 0.25f}, PV::Gun);
    PV::Add(rotor, PrimitiveType::Cube, {0.25f, 0.05f, 7.0f}, PV::Gun);

    // The tail has a rigidbody of its own, handed to the Helicopter as Tail, so it can be handled
    // apart from the hull. Its box runs from z = -4.7 to -1.7 and the hull's ends at -1.8, so the
    // two overlap by 0.1 and no gap shows.
    auto* tailObject = SceneObject::Create("Tail", bodyObject->transform());
    tailObject->layer = CombatLayers::EnemyBody;
    tailObject->transform()->SetLocalPosition({0, 0.3f, -3.2f});
    auto* tailBox = tailObject->AddComponent<BoxCollider>();
    tailBox->size = {0.35f, 0.35f, 3.0f};
    auto* tailBody = tailObject->AddComponent<Rigidbody>();
    tailBody->SetIsKinematic(true);
    tailBody->SetMass(150);
    renderers.push_back(PV::Add(tailObject->transform(), PrimitiveType::Cube, {0.3f, 0.3f, 3.0f}, kHeliPaint));
    Transform* rotor2 = Node("Rotor2", tailObject->transform(), {0.25f, 0.2f, -1.4f});
    PV::Add(rotor2, PrimitiveType::Cube, {0.04f, 1.4f, 0.15f}, PV::Gun);

    auto* heli = bodyObject->AddComponent<Helicopter>();
    heli->Rotor = rotor;
    heli->Rotor2 = rotor2;
    heli->Tail = tailBody;
    heli->Renderers = renderers;
    heli->OnDestroyObject = BuildFireEffect(bodyObject->transform(), {0, 0.6f, -0.6f}, 1.6f);
    heli->BurningTime = 4;
    auto* motor = bodyObject->AddComponent<AudioSource>();
    motor->loop = true;
    motor->volume = 0.5f;
    // Uses the clip found under this name, or else a generated tone, so the motor is heard without
    // the sound asset.
    motor->clip = AudioClips::Find("HelicopterMotor") ? AudioClips::Find("HelicopterMotor")
                                                       : AudioClips::Beep("HelicopterMotor", 55, 0.5f, 0.25f);
    heli->MotorAudio = motor;

    // The mounts mirror each other at 1.05 from the middle, 0.15 outside the hull box, whose half
    // width is 0.9. The guns go to the mover, not to the Helicopter.
    Transform* left = Node("GunLeft", bodyObject->transform(), {-1.05f, -0.5f, 0.6f});
    Transform* right = Node("GunRight", bodyObject->transform(), {1.05f, -0.5f, 0.6f});
    mover->Rifle1 = BuildMountedGun(left, "HeliGun1", 3, 0.12f, 0.75f);
    mover->Rifle2 = BuildMountedGun(right, "HeliGun2", 3, 0.12f, 0.75f);

    auto* smoke = bodyObject->AddComponent<HelicopterSmoke>();
    // The smoke hangs from the root, beside the body, so it does not inherit the body's tilt or
    // fall through parenting.
    auto* smokeObject = SceneObject::Create("Smoke", root->transform());
    smoke->Smoke = smokeObject->AddComponent<ParticleSystem>();
    smoke->Smoke->startColor = Color(0.25f, 0.25f, 0.25f, 0.8f);
    smoke->Smoke->startSize = 0.8f;
    smoke->Smoke->startSpeed = 1.5f;
    smoke->Smoke->startLifetime = 2;
    smoke->Smoke->rateOverTime = 20;
    PV::Add(smokeObject->transform(), PrimitiveType::Sphere, {2.5f, 3.5f, 2.5f}, Color(0.25f, 0.25f, 0.25f), {0, 1.5f, 0});
    smokeObject->SetActive(false);
    // The helicopter's own two colliders, hull and tail. A further collider on the machine would
    // need a place in this list too.
    smoke->IgnoreParts = {box, tailBox};
    smoke->SetCanSmoke(true);

    auto* self = ShootTarget(bodyObject->transform(), {0, 0, 0.5f});
    // The scene's share of the crash: the guns fall silent, the mover lets go, the crosshair lets go.
    Ref<HelicopterMover> moverRef = mover;
    Ref<ForPlayerShootTarget> selfRef = self;
    heli->DeadEvent.AddListener(heli, [moverRef, selfRef] {
        if (HelicopterMover* m = moverRef.Get()) {
            m->StopAll();
            m->StopRoutine(m->MovementIE);
        }
        if (selfRef) selfRef->DisableTarget();
    });
    return root;
}

// The callback runs inside BuildEnemyRig and leaves the brain in `boss`. If the base template is
// missing the callback does not run and `boss` stays null, so the root must be checked before
// `boss` is used.
SceneObject* BuildBoss(Transform* parent) {
    Bot_Boss_1* boss = nullptr;
    EnemyRig rig = BuildEnemyRig(parent, "Boss", PV::Boss, [&](SceneObject* root) {
        boss = root->AddComponent<Bot_Boss_1>();
        return boss;
    });
    if (!rig.root) return nullptr;
    boss->Controlled = rig.hub;
    boss->SetHealth(400);
    boss->SetMaxHealth(400);
    boss->ShootTime = 4;
    boss->StayTime = 2.5f;
    rig.root->AddComponent<Boss_1_CombatController>();
    // Always leaned out: the boss's look-out controller replaces the rig's.
    if (HumanoidCombatController* combat = rig.hub->CombatController.Get()) {
        // The old controller is destroyed and the field repointed in the same block, so the combat
        // controller is not left holding a destroyed look-out.
        if (LookOutController* old = combat->LookOut.Get()) Destroy(old);
        combat->LookOut = rig.root->AddComponent<Boss_1_LookOutController>();
    }
    // The cast gives null both when no weapon is found and when it is of another type, and the
    // tuning is then skipped. For the rifle BuildEnemyRig adds, damage drops from 6 to 3 and the
    // delay from 0.12 to 0.1.
    if (auto* rifle = dynamic_cast<Weapon_Rifle*>(Bot_Boss_1::GetWeaponInChilds(rig.root->transform()))) {
        rifle->Damage = 3;
        rifle->ShotDelay = 0.1f;
        rifle->WithoutReload = true;
    }
    // Heavier and bigger than a soldier.
    rig.root->transform()->SetLocalScale(Vector3::one() * 1.15f);
    Ref<RagdollDeath> ragdoll = rig.ragdoll;
    Ref<ForPlayerShootTarget> self = rig.self;
    // The rig returns its target and ragdoll unconnected. The boss ties them to its death here and
    // passes the fatal damage on to the ragdoll.
    boss->DeadEvent.AddListener(boss, [ragdoll, self](DamageData d) {
        if (self) self->DisableTarget();
        if (ragdoll) ragdoll->Kill(d);
    });
    return rig.root;
}

SceneObject* BuildCobra(Transform* parent) {
    auto* root = SceneObject::Create("Cobra", parent);
    root->layer = CombatLayers::EnemyBody;
    auto* box = root->AddComponent<BoxCollider>();
    box->size = {0.4f, 0.5f, 1.6f};
    box->center = {0, 0.25f, 0};
    constexpr Color scales{0.3f, 0.35f, 0.12f};
    // Five segments run from front to back, 0.3 apart, each a tenth of the first one's size
    // smaller: i = 0 is full size at z = 0.6, i = 4 is 0.6 of it at z = -0.6.
    for (int i = 0; i < 5; ++i)
        PV::Add(root->transform(), PrimitiveType::Sphere, Vector3{0.28f, 0.2f, 0.38f} * (1 - 0.1f * i), scales,
                {0, 0.1f, 0.6f - 0.3f * i});
    // Head and hood share this node, so they move as one.
    Transform* head = Node("Head", root->transform(), {0, 0.45f, 0.75f});
    PV::Add(head, PrimitiveType::Sphere, {0.3f, 0.18f, 0.34f}, scales);
    PV::Add(head, PrimitiveType::Cube, {0.5f, 0.35f, 0.05f}, Color(0.4f, 0.42f, 0.15f), {0, -0.05f, -0.15f});
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load("Cobra"));
    auto* cobra = root->AddComponent<CobraController>();
    cobra->GetAnimator = animator;
    Ref<ForPlayerShootTarget> self = ShootTarget(root->transform(), {0, 0.4f, 0.5f});
    cobra->DeadEvent.AddListener(cobra, [self] {
        if (self) self->DisableTarget();
    });
    return root;
}

// Constructing these entries during static initialisation registers the builders. The builders are
// local to this source file, so the table is the way to reach them: other code asks for a template
// by name, as BuildEnemyCar does for its gunner.
const TemplateRegistration s_vehicles[] = {
    {"EnemyCar", "5d2e8a17-3c4b-4f90-9e61-a7b8c9d0e101", &BuildEnemyCar},
    {"PickupTruck", "5d2e8a17-3c4b-4f90-9e61-a7b8c9d0e102", &BuildPickup},
    {"EnemyHelicopter", "5d2e8a17-3c4b-4f90-9e61-a7b8c9d0e103", &BuildHelicopter},
    {"Boss", "5d2e8a17-3c4b-4f90-9e61-a7b8c9d0e104", &BuildBoss},
    {"Cobra", "5d2e8a17-3c4b-4f90-9e61-a7b8c9d0e105", &BuildCobra},
};
}  // namespace
