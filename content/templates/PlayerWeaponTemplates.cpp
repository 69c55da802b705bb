// The player's guns as the catalogue builds them by item key: each kind with its data asset, hand points,
// shoot point and connect point. Grenades and the aid kit come from the combat templates.
#include <cmath>

#include "characters/ItemConnectPoint.h"
#include "combat/CombatLayers.h"
#include "combat/weapons/BarrelRotator.h"
#include "combat/weapons/ExplodingCollisionRocket.h"
#include "combat/weapons/GunShutter.h"
#include "combat/weapons/RocketPropulsion.h"
#include "combat/weapons/ShotgunPump.h"
#include "combat/weapons/Weapon_DualAdaptor.h"
#include "combat/weapons/Weapon_RPG.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "combat/weapons/Weapon_Shotgun.h"
#include "combat/weapons/Weapon_Sniper.h"
#include "combat/weapons/WeaponFX.h"
#include "combat/weapons/WeaponShadowController.h"
#include "platform/audio/Audio.h"
#include "platform/render/Rendering.h"
#include "content/templates/PrimitiveVisuals.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

namespace {
// An empty child that marks a place, in the parent's own coordinates. On the guns z runs forward
// along the barrel and y is up.
Transform* Point(const char* name, Transform* parent, Vector3 local) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    return o->transform();
}

// Copies a registered template, or gives an empty one when the key is unknown, so a gun still
// builds without it. The rocket and its blast are fetched this way too. The lookup happens when a
// builder runs, so the order of the registrations below does not matter to it.
ObjectTemplate Tracer(const char* key) {
    const ObjectTemplate* t = TemplateRegistry::Find(key);
    return t ? *t : ObjectTemplate();
}

// Shoot point, hand points and the connect point every held gun has.
void Points(IWeaponIK* ik, Transform* root, float length) {
    // The points are placed from the gun's length: at 0.6 the shoot point is at z 0.6, the front
    // of the body, and the left hand at 0.3, half way along. The right hand holds the root's
    // origin. Run this before Visuals, which is usually given the shoot point as its muzzle.
    ik->SetShootPoint(Point("ShootPoint", root, {0, 0.05f, length}));
    ik->SetRightHandPoint(Point("RightHandPoint", root, {0, 0, 0}));
    ik->SetLeftHandPoint(Point("LeftHandPoint", root, {0, 0, length * 0.5f}));
    Point("ConnectPoint", root, {0, 0, 0.1f})->gameObject()->AddComponent<ItemConnectPoint>();
}

// How a gun looks and sounds around its logic: a muzzle flash and a shot clip on each shot, the magazine's
// clips on a reload, and shadows only while it is in the hand or lying loose.
void Visuals(Weapon* weapon, Transform* muzzle, bool heavy) {
    SceneObject* root = weapon->gameObject();
    // The flash is a child of the muzzle so that it moves with the gun. With no muzzle it falls
    // back to the root's origin.
    auto* flashObject = SceneObject::Create("MuzzleFlash", muzzle ? muzzle : root->transform());
    auto* flash = flashObject->AddComponent<ParticleSystem>();
    flash->playOnAwake = false;
    flash->loop = false;
    // A flash emits about 500 * 0.04 = 20 particles, half the cap of 40. Each lives 0.05 at speed
    // 3, so it travels about 0.15 from the muzzle.
    flash->duration = 0.04f;
    flash->rateOverTime = 500;
    flash->startLifetime = 0.05f;
    flash->startSpeed = 3;
    flash->startSize = heavy ? 0.14f : 0.08f;
    flash->startColor = Color(1, 0.8f, 0.35f, 1);
    flash->shapeAngle = 20;
    flash->maxParticles = 40;
    auto* source = root->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* fx = root->AddComponent<WeaponFX>();
    fx->OwnerWeapon = weapon;
    fx->ShootSource = source;
    fx->Particles.emplace_back(flash);
    // The heavy sound is a single clip, while light guns are given two to draw on.
    if (heavy)
        fx->ShootSounds = {Resources::Load<AudioClip>("Combat/GunshotHeavy")};
    else
        fx->ShootSounds = {Resources::Load<AudioClip>("Combat/GunshotLight1"), Resources::Load<AudioClip>("Combat/GunshotLight2")};
    fx->ReloadStartSound = Resources::Load<AudioClip>("Combat/MagOut");
    fx->ReloadEndSound = Resources::Load<AudioClip>("Combat/MagIn");
    auto* shadows = root->AddComponent<WeaponShadowController>();
    shadows->Owner = weapon;
    // The list is taken once, from the renderers that exist now, hidden ones included. A pump,
    // slide or barrel added after this call would be missed by the shadow control, so builders
    // call Visuals after their moving parts are in place.
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) shadows->Renderers.emplace_back(r);
}

SceneObject* GunRoot(Transform* parent, const char* name, Vector3 size) {
    auto* root = SceneObject::Create(name, parent);
    root->layer = CombatLayers::Weapons;
    PrimitiveVisuals::Add(root->transform(), PrimitiveType::Cube, size, PrimitiveVisuals::Gun, {0, 0, size.z * 0.5f});
    return root;
}

// The setup shared by the single guns, each pistol of the pair and the mounted gun. Damage and
// accuracy are not set here: callers that pass no data asset set both themselves.
Weapon_Rifle* Rifle(SceneObject* root, const char* key, const char* data, float shotDelay, int bullets) {
    auto* rifle = root->AddComponent<Weapon_Rifle>();
    rifle->Key = key;
    rifle->Type = Weapon::WeaponType::Rifle;
    if (data) rifle->WeaponData = AssetRef<RifleWeaponDataSO>(data);
    rifle->BulletTracer = Tracer("Combat/BulletTracer");
    rifle->HitEvent = AssetRef<EventSO>("Combat/RifleHit");
    rifle->HitWithDamageEvent = AssetRef<EventSO>("Combat/RifleHitDamage");
    rifle->ShotDelay = shotDelay;
    // Capacity first, then the same number of rounds, so the gun starts with a full magazine.
    rifle->SetBulletMax(bullets);
    rifle->SetBullets(bullets);
    return rifle;
}

// The guns built here share one body and one set of points. They differ only in name, key, data
// asset, shot delay and magazine size.
SceneObject* PlayerGun(Transform* parent, const char* name, const char* key, const char* data, float shotDelay,
                       int bullets) {
    SceneObject* root = GunRoot(parent, name, {0.06f, 0.12f, 0.6f});
    Weapon_Rifle* rifle = Rifle(root, key, data, shotDelay, bullets);
    Points(rifle, root->transform(), 0.6f);
    // Points has just set the shoot point that is read here, so the two calls cannot be swapped.
    Visuals(rifle, rifle->ShootPoint(), false);
    return root;
}

// Pump shotgun: loaded shell by shell, pellets fall off over twenty metres.
SceneObject* Shotgun(Transform* parent) {
    SceneObject* root = GunRoot(parent, "Weapon_SPAS", {0.07f, 0.12f, 0.7f});
    auto* gun = root->AddComponent<Weapon_Shotgun>();
    gun->Key = "Weapon_SPAS";
    gun->WeaponData = AssetRef<RifleWeaponDataSO>("Items/Weapon_SPAS");
    gun->BulletTracer = Tracer("Combat/BulletTracerShort");
    gun->OnHit = AssetRef<EventSO>("Combat/RifleHit");
    gun->OnHitDamageable = AssetRef<EventSO>("Combat/RifleHitDamage");
    gun->ShotDelay = 0.6f;
    gun->ShootDistance = 20;
    // The damage factor falls in a straight line from 1 to 0.3 as the input goes from 0 to 1, so
    // half way it is 0.65.
    gun->DamageDecay = Curve::Linear(0, 1, 1, 0.3f);
    gun->Spray = 0.5f;
    gun->Burst = false;
    gun->SetBulletMax(6);
    gun->SetBullets(6);
    gun->SetSingleReload(false);
    Points(gun, root->transform(), 0.7f);
    // The pump is an object of its own, so it can slide without moving the gun. Its offset is
    // negative in z, back towards the grip.
    auto* slide = SceneObject::Create("Pump", root->transform());
    slide->transform()->SetLocalPosition({0, -0.05f, 0.4f});
    PrimitiveVisuals::Add(slide->transform(), PrimitiveType::Cube, {0.08f, 0.06f, 0.15f}, PrimitiveVisuals::Gun);
    auto* pump = slide->AddComponent<ShotgunPump>();
    pump->SlideOffset = {0, 0, -0.12f};
    // The listener holds a reference, not a pointer, because the pump is a separate object that
    // may be gone while the gun still fires.
    Ref<ShotgunPump> pumpRef = pump;
    gun->ShootEvent.AddListener(gun, [pumpRef] { if (pumpRef) pumpRef->Action(); });
    Visuals(gun, gun->ShootPoint(), true);
    return root;
}

// No data asset is assigned, so the damage is written straight onto the gun.
SceneObject* Sniper(Transform* parent) {
    SceneObject* root = GunRoot(parent, "Weapon_SVD", {0.05f, 0.1f, 0.9f});
    auto* gun = root->AddComponent<Weapon_Sniper>();
    gun->Key = "Weapon_SVD";
    gun->BulletTracer = Tracer("Combat/BulletTracer");
    gun->OnHit = AssetRef<EventSO>("Combat/RifleHit");
    gun->OnHitDamageable = AssetRef<EventSO>("Combat/RifleHitDamage");
    gun->Damage = 110;
    gun->SetBulletMax(5);
    gun->SetBullets(5);
    Points(gun, root->transform(), 0.9f);
    Visuals(gun, gun->ShootPoint(), true);
    return root;
}

// Two pistols, each a small rifle of its own, held as one weapon.
SceneObject* DualPistols(Transform* parent) {
    // The root has no body, so it is made without GunRoot and must set its layer itself. What is
    // seen are the two pistols under it.
    auto* root = SceneObject::Create("Weapon_DualPistols", parent);
    root->layer = CombatLayers::Weapons;
    auto* adaptor = root->AddComponent<Weapon_DualAdaptor>();
    adaptor->Key = "Weapon_DualPistols";
    for (int side = 0; side < 2; ++side) {
        SceneObject* pistol = GunRoot(root->transform(), side == 0 ? "PistolLeft" : "PistolRight", {0.04f, 0.1f, 0.22f});
        // Side 0 is the left pistol at x -0.15, side 1 the right one at 0.15.
        pistol->transform()->SetLocalPosition({side == 0 ? -0.15f : 0.15f, 0, 0});
        // Both pistols carry the same key and have no data asset, hence the damage and accuracy
        // below. Each has its own 12 rounds, 24 for the pair.
        Weapon_Rifle* gun = Rifle(pistol, "Weapon_Pistol", nullptr, 0.22f, 12);
        gun->Damage = 22;
        gun->Accuracy = 0.92f;
        gun->FireMode = Weapon_Rifle::FireModeTypes::Auto;
        // A pistol gets a shoot point only, at the front of its 0.22 body. The hand points and the
        // connect point belong to the pair as a whole and are set on the root after the loop.
        gun->SetShootPoint(Point("ShootPoint", pistol->transform(), {0, 0.04f, 0.22f}));
        (side == 0 ? adaptor->WeaponLeft : adaptor->WeaponRight) = gun;
        // The slide on top snaps back with each shot and closes over the shot interval.
        auto* slide = SceneObject::Create("Slide", pistol->transform());
        // The same place as ClosedPosition below; keep the two equal or the slide will rest
        // somewhere other than where it closes. The open position lies 0.04 further back.
        slide->transform()->SetLocalPosition({0, 0.06f, 0.12f});
        PrimitiveVisuals::Add(slide->transform(), PrimitiveType::Cube, {0.045f, 0.03f, 0.2f}, PrimitiveVisuals::Gun);
        auto* shutter = slide->AddComponent<GunShutter>();
        // Shorter than the pistol's own delay of 0.22, which leaves time between shots with the
        // slide shut.
        shutter->ShotDelay = 0.12f;
        shutter->ClosedPosition = {0, 0.06f, 0.12f};
        shutter->OpenPosition = {0, 0.06f, 0.08f};
        // Made afresh on each pass and captured by value, so each pistol moves its own slide.
        Ref<GunShutter> shutterRef = shutter;
        gun->ShootEvent.AddListener(gun, [shutterRef] { if (shutterRef) shutterRef->OnShoot(); });
        Visuals(gun, gun->ShootPoint(), false);
    }
    // The pair's shoot point lies midway between the pistols and ahead of both. Points is not used
    // because both hand points sit at the root's origin, not along a barrel.
    adaptor->SetShootPoint(Point("ShootPoint", root->transform(), {0, 0.05f, 0.3f}));
    adaptor->SetLeftHandPoint(Point("LeftHandPoint", root->transform(), {0, 0, 0}));
    adaptor->SetRightHandPoint(Point("RightHandPoint", root->transform(), {0, 0, 0}));
    Point("ConnectPoint", root->transform(), {0, 0, 0.1f})->gameObject()->AddComponent<ItemConnectPoint>();
    return root;
}

SceneObject* Rocket(Transform* parent) {
    auto* o = SceneObject::Create("Rocket", parent);
    o->layer = CombatLayers::Projectiles;
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // The collider is only 0.16 across and the rocket flies at 30. In a physics step of 0.02 it
    // would cover 0.6, enough to pass through a thin wall between two checks, so collision is
    // swept along its path. Without gravity it flies straight.
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    o->AddComponent<SphereCollider>()->radius = 0.08f;
    o->AddComponent<RocketPropulsion>()->Speed = 30;
    auto* rocket = o->AddComponent<ExplodingCollisionRocket>();
    rocket->ExplosionRadius = 4;
    rocket->ExplosionDamage = 250;
    rocket->ExplosionTemplate = Tracer("Combat/RocketBlast");
    PrimitiveVisuals::Add(o->transform(), PrimitiveType::Capsule, {0.1f, 0.15f, 0.1f}, PrimitiveVisuals::Gun);
    return o;
}

SceneObject* RocketLauncher(Transform* parent) {
    SceneObject* root = GunRoot(parent, "Weapon_RPG", {0.12f, 0.12f, 1.0f});
    auto* rpg = root->AddComponent<Weapon_RPG>();
    rpg->Key = "Weapon_RPG";
    rpg->SetIsHeavy(true);
    Points(rpg, root->transform(), 1.0f);
    // The rocket seen in the launcher, the same shape and size as the one that is fired but with
    // no body, collider or propulsion. The fired one is built from GrenadeTemplate.
    auto* view = SceneObject::Create("RocketView", root->transform());
    view->transform()->SetLocalPosition({0, 0.02f, 1.1f});
    PrimitiveVisuals::Add(view->transform(), PrimitiveType::Capsule, {0.1f, 0.15f, 0.1f}, PrimitiveVisuals::Gun);
    rpg->GrenadeView = view;
    rpg->GrenadeTemplate = Tracer("Combat/Rocket");
    Visuals(rpg, view->transform(), true);
    return root;
}

// Each row gives a template key, an id of its own and a builder. In the rows for carried guns the
// part after "Weapons/" equals the Key set on the weapon, so rename both together. The Famas has
// no "Weapon_" prefix in either, and the weapon deal names it the same way.
const TemplateRegistration s_guns[] = {
    {"Weapons/Weapon_UMP", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a11",
     [](Transform* p) { return PlayerGun(p, "Weapon_UMP", "Weapon_UMP", "Items/Weapon_UMP", 0.1f, 30); }},
    {"Weapons/Weapon_MP5", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a21",
     [](Transform* p) { return PlayerGun(p, "Weapon_MP5", "Weapon_MP5", "Items/Weapon_MP5", 0.085f, 30); }},
    {"Weapons/Famas", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a22",
     [](Transform* p) { return PlayerGun(p, "Famas", "Famas", "Items/Famas", 0.09f, 25); }},
    {"Weapons/Weapon_SPAS", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a12", &Shotgun},
    {"Weapons/Weapon_SVD", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a13", &Sniper},
    {"Weapons/Weapon_DualPistols", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a14", &DualPistols},
    {"Weapons/Weapon_RPG", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a15", &RocketLauncher},
    // The machine gun on a sandbag stand: fast, heavy, never reloaded.
    {"Weapons/MountedMG", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a18",
     [](Transform* p) {
         SceneObject* root = GunRoot(p, "MountedMG", {0.1f, 0.14f, 1.1f});
         // No data asset here, so damage and accuracy are set by hand.
         Weapon_Rifle* gun = Rifle(root, "Weapon_MountedMG", nullptr, 0.09f, 100);
         gun->Damage = 30;
         gun->Accuracy = 0.95f;
         gun->WithoutReload = true;
         gun->SetIsHeavy(true);
         Points(gun, root->transform(), 1.1f);
         // Six barrels round the muzzle that turn one barrel per shot and coast down after a burst.
         auto* barrels = SceneObject::Create("Barrels", root->transform());
         barrels->transform()->SetLocalPosition({0, 0.02f, 1.0f});
         for (int i = 0; i < 6; ++i) {
             // Six steps of 60 degrees close the circle. Barrel 1, at 60 degrees, lands at x
             // 0.0175 and y 0.03 on a ring of radius 0.035.
             const float a = static_cast<float>(i) * 60 * Mathf::Deg2Rad;
             auto* b = PrimitiveVisuals::Add(barrels->transform(), PrimitiveType::Cylinder, {0.025f, 0.12f, 0.025f},
                                             PrimitiveVisuals::Gun, {std::cos(a) * 0.035f, std::sin(a) * 0.035f, 0});
             // A cylinder stands along y, so a quarter turn about x lays it along the gun. Each
             // barrel is turned by itself, which leaves the parent unrotated.
             b->transform()->SetLocalEulerAngles({90, 0, 0});
         }
         // Placed on the parent, so turning one object carries all six barrels round.
         auto* rotator = barrels->AddComponent<BarrelRotator>();
         rotator->OwnerWeapon = gun;
         rotator->StopTime = 1.5f;
         Ref<BarrelRotator> rotatorRef = rotator;
         gun->ShootEvent.AddListener(gun, [rotatorRef] { if (rotatorRef) rotatorRef->NextTrunk(); });
         Visuals(gun, gun->ShootPoint(), true);
         return root;
     }},
    {"Combat/Rocket", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a16", &Rocket},
    {"Combat/RocketBlast", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a17",
     [](Transform* p) {
         auto* o = SceneObject::Create("RocketBlast", p);
         // A particle system with its settings left at their defaults.
         o->AddComponent<ParticleSystem>();
         return o;
     }},
};
}  // namespace
