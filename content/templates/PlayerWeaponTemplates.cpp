// The player's guns as the catalogue builds them by item key: a firing rifle with its data asset, hand
// points and connect point. Grenades and the aid kit come from the combat templates.
#include "characters/ItemConnectPoint.h"
#include "combat/CombatLayers.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "platform/core/Scene.h"

namespace {
Transform* Point(const char* name, Transform* parent, Vector3 local) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    return o->transform();
}

SceneObject* PlayerGun(Transform* parent, const char* name, const char* key, const char* data, float shotDelay,
                       int bullets) {
    auto* root = SceneObject::Create(name, parent);
    root->layer = CombatLayers::Weapons;
    auto* rifle = root->AddComponent<Weapon_Rifle>();
    rifle->Key = key;
    rifle->Type = Weapon::WeaponType::Rifle;
    rifle->WeaponData = AssetRef<RifleWeaponDataSO>(data);
    if (const ObjectTemplate* tracer = TemplateRegistry::Find("Combat/BulletTracer")) rifle->BulletTracer = *tracer;
    rifle->HitEvent = AssetRef<EventSO>("Combat/RifleHit");
    rifle->HitWithDamageEvent = AssetRef<EventSO>("Combat/RifleHitDamage");
    rifle->ShotDelay = shotDelay;
    rifle->SetBulletMax(bullets);
    rifle->SetBullets(bullets);
    rifle->SetShootPoint(Point("ShootPoint", root->transform(), {0, 0.05f, 0.6f}));
    rifle->SetRightHandPoint(Point("RightHandPoint", root->transform(), {0, 0, 0}));
    rifle->SetLeftHandPoint(Point("LeftHandPoint", root->transform(), {0, 0, 0.3f}));
    Point("ConnectPoint", root->transform(), {0, 0, 0.1f})->gameObject()->AddComponent<ItemConnectPoint>();
    return root;
}

const TemplateRegistration s_guns[] = {
    {"Weapons/Weapon_UMP", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a11",
     [](Transform* p) { return PlayerGun(p, "Weapon_UMP", "Weapon_UMP", "Items/Weapon_UMP", 0.1f, 30); }},
    {"Weapons/Weapon_MP5", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a21",
     [](Transform* p) { return PlayerGun(p, "Weapon_MP5", "Weapon_MP5", "Items/Weapon_MP5", 0.085f, 30); }},
    {"Weapons/Famas", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a22",
     [](Transform* p) { return PlayerGun(p, "Famas", "Famas", "Items/Famas", 0.09f, 25); }},
    {"Weapons/Weapon_SPAS", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a12",
     [](Transform* p) { return PlayerGun(p, "Weapon_SPAS", "Weapon_SPAS", "Items/Weapon_SPAS", 0.6f, 8); }},
    {"Weapons/Weapon_SVD", "5d0e3b7a-2c41-4f8e-9a1d-6b7c8e9f0a13",
     [](Transform* p) { return PlayerGun(p, "Weapon_SVD", "Weapon_SVD", "Items/Weapon_SVD", 0.8f, 10); }},
};
}  // namespace
