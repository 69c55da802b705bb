// Enemies that are not soldiers in cover: the patrol (a soldier that only walks), the auto turret and the
// drone, built from primitives.
#include "actors/enemies/AutoTurret.h"
#include "actors/enemies/Quadrocopter.h"
#include "actors/enemies/QuadrocopterBot.h"
#include "actors/enemies/SimplePatrolBot.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "combat/weapons/WeaponStand.h"
#include "characters/Humanoid.h"
#include "combat/CombatLayers.h"
#include "combat/damage/RagdollDeath.h"
#include "platform/render/Rendering.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "content/templates/EnemyMachines.h"
#include "content/templates/EnemyRig.h"
#include "content/templates/PrimitiveVisuals.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

namespace PV = PrimitiveVisuals;

// Shared by the turret and the drone. Unlike the rifle template it refers to no weapon data asset:
// damage, delay and accuracy come straight from the arguments. The name serves both as object name
// and as weapon key.
Weapon_Rifle* BuildMountedGun(Transform* pivot, const char* name, int damage, float shotDelay, float accuracy) {
    auto* o = SceneObject::Create(name, pivot);
    o->layer = CombatLayers::Weapons;
    auto* gun = o->AddComponent<Weapon_Rifle>();
    gun->Key = name;
    gun->OwnerID = "Enemy";
    gun->Damage = damage;
    gun->ShotDelay = shotDelay;
    gun->Accuracy = accuracy;
    gun->WithoutReload = true;  // nobody reloads a mounted gun
    // Capacity first, then the fill, so the gun starts with 60 of 60.
    gun->SetBulletMax(60);
    gun->SetBullets(60);
    // A missing tracer is tolerated: the gun keeps its default BulletTracer and is still built.
    if (const ObjectTemplate* tracer = TemplateRegistry::Find("Combat/BulletTracer")) gun->BulletTracer = *tracer;
    auto* muzzle = SceneObject::Create("Muzzle", o->transform());
    muzzle->transform()->SetLocalPosition({0, 0, 0.7f});
    gun->SetShootPoint(muzzle->transform());
    // The cylinder stands along y, so a quarter turn about x lays it along z, the axis on which
    // the muzzle is set forward.
    PV::Add(o->transform(), PrimitiveType::Cylinder, {0.08f, 0.35f, 0.08f}, PV::Gun, {0, 0, 0.35f})
        ->transform()->SetLocalEulerAngles({90, 0, 0});
    return gun;
}

// The size scales particles and spheres alike: the turret's 0.8 gives particles of 0.24. Speed and
// rate are left out of the scaling.
SceneObject* BuildFireEffect(Transform* parent, Vector3 local, float size) {
    auto* fire = SceneObject::Create("Fire", parent);
    fire->transform()->SetLocalPosition(local);
    auto* flames = fire->AddComponent<ParticleSystem>();
    flames->startColor = Color(1, 0.5f, 0.1f, 0.9f);
    flames->startSpeed = 1.5f;
    flames->startSize = 0.3f * size;
    flames->rateOverTime = 30;
    flames->startLifetime = 0.6f;
    fire->transform()->SetLocalEulerAngles({-90, 0, 0});
    PV::Add(fire->transform(), PrimitiveType::Sphere, Vector3{0.9f, 1.2f, 0.9f} * size, PV::Flame);
    PV::Add(fire->transform(), PrimitiveType::Sphere, Vector3{0.5f, 0.7f, 0.5f} * size, PV::FlameCore, {0, 0.3f * size, 0});
    // Handed back asleep; the owner keeps the pointer and wakes the whole effect with one
    // SetActive.
    fire->SetActive(false);
    return fire;
}

namespace {
// The bot is created inside the rig's callback and captured by reference, so it is set by the time
// BuildEnemyRig returns. That works because the callback is used during the call; keeping it for
// later would leave a dangling reference to this local.
SceneObject* BuildPatrol(Transform* parent) {
    SimplePatrolBot* bot = nullptr;
    EnemyRig rig = BuildEnemyRig(parent, "EnemyPatrol", PV::Patrol, [&](SceneObject* root) {
        bot = root->AddComponent<SimplePatrolBot>();
        return bot;
    });
    // This check comes before the bot is touched, since without a rig the pointer may still be
    // null.
    if (!rig.root) return nullptr;
    bot->Controlled = rig.hub;
    bot->StayTime = 3;
    // The scene's share of the death: the body falls, the crosshair lets go.
    Ref<RagdollDeath> ragdoll = rig.ragdoll;
    Ref<ForPlayerShootTarget> self = rig.self;
    bot->DeadEventPhysics.AddListener(bot, [ragdoll, self](Vector3 direction, Vector3 point, Transform* hit) {
        if (self) self->DisableTarget();
        // The damage type is None and the amount 0: this record just carries direction, point and
        // hit part to the ragdoll, and deals no second wound to a bot that is already dead.
        if (ragdoll) ragdoll->Kill(DamageData{DamageTypes::None, 0, direction, point, hit, {}});
    });
    return rig.root;
}

// Base and Stand hang separately from the root, with Head and gun under the Stand's Pivot. Turning
// the pivot swings head and barrel together while the base stays put. The explosion point, fire
// and target are on the root, so aiming does not move them.
SceneObject* BuildTurret(Transform* parent) {
    auto* root = SceneObject::Create("AutoTurret", parent);
    auto* base = SceneObject::Create("Base", root->transform());
    base->layer = CombatLayers::EnemyBody;
    // Half the box's height of 1.0, so the base runs from 0 to 1.0 and the turret's origin is on
    // the ground. The stand at 1.1 puts the head from 0.925 to 1.275, sunk a little into the base.
    base->transform()->SetLocalPosition({0, 0.5f, 0});
    base->AddComponent<BoxCollider>()->size = {0.9f, 1.0f, 0.9f};
    MeshRenderer* body = PV::Add(base->transform(), PrimitiveType::Cube, {0.9f, 1.0f, 0.9f}, PV::Machine);

    auto* standObject = SceneObject::Create("Stand", root->transform());
    standObject->transform()->SetLocalPosition({0, 1.1f, 0});
    auto* pivot = SceneObject::Create("Pivot", standObject->transform());
    auto* head = SceneObject::Create("Head", pivot->transform());
    head->layer = CombatLayers::EnemyBody;
    head->AddComponent<BoxCollider>()->size = {0.5f, 0.35f, 0.6f};
    PV::Add(head->transform(), PrimitiveType::Cube, {0.5f, 0.35f, 0.6f}, PV::MachineDark);
    auto* stand = standObject->AddComponent<WeaponStand>();
    stand->WeaponPivot = pivot->transform();
    stand->AngleLimit = {20, 45};
    stand->Target = BuildMountedGun(pivot->transform(), "TurretGun", 2, 0.16f, 0.82f);

    auto* turret = root->AddComponent<AutoTurret>();
    turret->Stand = stand;
    turret->SetHealth(150);
    turret->AnglePerSecond = 30;
    turret->ShootTime = 3;
    turret->StopTime = 3;
    turret->Body = body;
    auto* explosionPoint = SceneObject::Create("ExplosionPoint", root->transform());
    explosionPoint->transform()->SetLocalPosition({0, 1.1f, 0});
    turret->ExplosionPoint = explosionPoint->transform();
    // The template is registered at the end of the table below; if it is not found, the turret
    // simply has no explosion effect.
    if (const ObjectTemplate* blast = TemplateRegistry::Find("Enemies/Explosion")) turret->ExplosionEffect = *blast;
    turret->FireEffect = BuildFireEffect(root->transform(), {0, 1.2f, 0}, 0.8f);
    turret->Audio = root->AddComponent<AudioSource>();
    turret->Audio->playOnAwake = false;
    turret->ExplosionSound = AudioClips::Find("Explosion");
    // Generated noise is a fallback for when no clip of that name exists, so a real one takes
    // precedence.
    if (!turret->ExplosionSound) turret->ExplosionSound = AudioClips::Noise("Explosion", 0.8f, 0.7f, 11);

    auto* target = SceneObject::Create("SelfTarget", root->transform());
    target->transform()->SetLocalPosition({0, 1.1f, 0});
    auto* self = target->AddComponent<ForPlayerShootTarget>();
    Ref<ForPlayerShootTarget> selfRef = self;
    // Death lets the player's aim go of this turret; without it the target would stay enabled on a
    // wreck.
    turret->DeadEvent.AddListener(turret, [selfRef] {
        if (selfRef) selfRef->DisableTarget();
    });
    return root;
}

SceneObject* BuildDrone(Transform* parent) {
    auto* root = SceneObject::Create("EnemyDrone", parent);
    root->layer = CombatLayers::EnemyBody;
    root->AddComponent<BoxCollider>()->size = {0.9f, 0.3f, 0.9f};
    auto* rb = root->AddComponent<Rigidbody>();
    // While kinematic, the body ignores forces and gravity and goes where its transform is moved.
    // The mass of 4 starts to count once that is switched off.
    rb->SetIsKinematic(true);
    rb->SetMass(4);
    PV::Add(root->transform(), PrimitiveType::Cube, {0.5f, 0.2f, 0.5f}, PV::MachineDark);
    auto* q = root->AddComponent<Quadrocopter>();
    // Steadier gains than the bare defaults: the drone holds its point instead of overshooting it.
    q->ForwardPID = SimplePID(0.25f, 0, 0.35f);
    q->StrafePID = SimplePID(0.25f, 0, 0.35f);
    q->HeightPID = SimplePID(0.3f, 0, 0.2f);
    q->NoisePower = 0.3f;
    // Corners 0 and 1 lie on one diagonal, 2 and 3 on the other. Rotors is filled in this order,
    // so reordering the array changes which index means which corner.
    const Vector3 arms[4] = {{0.35f, 0, 0.35f}, {-0.35f, 0, -0.35f}, {-0.35f, 0, 0.35f}, {0.35f, 0, -0.35f}};
    for (int i = 0; i < 4; ++i) {
        auto* rotor = SceneObject::Create("Rotor" + std::to_string(i), root->transform());
        // The body cube is 0.2 high with its top at 0.1, so 0.12 lifts the blades just clear of
        // it.
        rotor->transform()->SetLocalPosition(arms[i] + Vector3{0, 0.12f, 0});
        PV::Add(rotor->transform(), PrimitiveType::Cube, {0.4f, 0.02f, 0.05f}, PV::Gun);
        q->Rotors.push_back(rotor->transform());
    }
    auto* standObject = SceneObject::Create("Stand", root->transform());
    // Hangs the gun under the body, whose cube ends at -0.1, and slightly forward.
    standObject->transform()->SetLocalPosition({0, -0.15f, 0.1f});
    auto* pivot = SceneObject::Create("Pivot", standObject->transform());
    auto* stand = standObject->AddComponent<WeaponStand>();
    stand->WeaponPivot = pivot->transform();
    stand->AngleLimit = {60, 60};
    stand->Target = BuildMountedGun(pivot->transform(), "DroneGun", 2, 0.2f, 0.8f);

    auto* bot = root->AddComponent<QuadrocopterBot>();
    // The bot is the layer above: it gets the flight component and the weapon stand as two
    // separate things to steer, so both must exist before this point.
    bot->Controlled = q;
    bot->Stand = stand;
    bot->Health = 40;
    auto* target = SceneObject::Create("SelfTarget", root->transform());
    // Here the target goes to the bot itself, where the turret and the patrol disable theirs from
    // a listener.
    bot->ShootTarget = target->AddComponent<ForPlayerShootTarget>();
    return root;
}

// A short burst of 500 * 0.15 = 75 particles around two glowing spheres.
SceneObject* BuildExplosion(Transform* parent) {
    auto* o = SceneObject::Create("Explosion", parent);
    auto* burst = o->AddComponent<ParticleSystem>();
    burst->startColor = Color(1, 0.55f, 0.15f, 1);
    burst->startSize = 0.6f;
    burst->startSpeed = 6;
    burst->startLifetime = 0.4f;
    burst->rateOverTime = 500;
    burst->duration = 0.15f;
    burst->loop = false;
    burst->shape = ParticleShape::Sphere;
    PV::Add(o->transform(), PrimitiveType::Sphere, Vector3::one() * 2.2f, PV::Flame);
    PV::Add(o->transform(), PrimitiveType::Sphere, Vector3::one() * 1.3f, PV::FlameCore);
    // The last particle leaves at 0.15 and lives 0.4, so all are gone by 0.55. The spheres have no
    // lifetime of their own, and this Destroy is what removes them.
    Destroy(o, 0.6f);
    return o;
}

// Builders are given as plain function pointers and run when a template is instantiated, so the
// turret can look up Enemies/Explosion although it is registered after it.
const TemplateRegistration s_machines[] = {
    {"EnemyPatrol", "9b1f3c40-7e2a-4d55-a0c1-3f0e6b2d8a01", &BuildPatrol},
    {"EnemyTurret", "9b1f3c40-7e2a-4d55-a0c1-3f0e6b2d8a02", &BuildTurret},
    {"EnemyDrone", "9b1f3c40-7e2a-4d55-a0c1-3f0e6b2d8a03", &BuildDrone},
    {"Enemies/Explosion", "9b1f3c40-7e2a-4d55-a0c1-3f0e6b2d8a04", &BuildExplosion},
};
}  // namespace
