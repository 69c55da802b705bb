// Weapons, projectiles, effects and props of combat.
#include "combat/effects/BulletImpact.h"
#include "combat/effects/BulletTracer.h"
#include "combat/effects/BulletTracerShort.h"
#include "combat/CombatLayers.h"
#include "combat/damage/DamageArea.h"
#include "combat/effects/EffectParticles.h"
#include "combat/weapons/FireGrenade.h"
#include "combat/weapons/GasGrenade.h"
#include "combat/weapons/ReturnPTPGrenade.h"
#include "combat/weapons/SpreadingFire.h"
#include "combat/weapons/Weapon_AIM.h"
#include "combat/weapons/Weapon_BotGrenade.h"
#include "combat/weapons/Weapon_Grenade.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "platform/physics/Physics.h"
#include "platform/core/Scene.h"

namespace {
const ObjectTemplate& T(const char* key) { return *TemplateRegistry::Find(key); }

SceneObject* Impact(Transform* p, const char* name) {
    auto* o = SceneObject::Create(name, p);
    o->AddComponent<BulletImpact>()->Lifetime = 1;
    o->AddComponent<EffectParticles>();
    return o;
}
// Grenades slow a little toward the end of the arc.
Curve FlySpeed() { return Curve({{0, 1.2f, 0, -0.5f}, {1, 0.8f, -0.5f, 0}}); }

const TemplateRegistration s_templates[] = {
    {"Combat/ImpactDefault", "c0a1e7d2-0001", [](Transform* p) { return Impact(p, "ImpactDefault"); }},
    {"Combat/ImpactMetal", "c0a1e7d2-0002", [](Transform* p) { return Impact(p, "ImpactMetal"); }},
    {"Combat/ImpactConcrete", "c0a1e7d2-0003", [](Transform* p) { return Impact(p, "ImpactConcrete"); }},
    {"Combat/BulletTracer", "c0a1e7d2-0004",
     [](Transform* p) {
         auto* o = SceneObject::Create("BulletTracer", p);
         auto* t = o->AddComponent<BulletTracer>();
         t->Tracer = o->AddComponent<TracerLine>();
         t->Lifetime = 0.05f;
         return o;
     }},
    {"Combat/BulletTracerShort", "c0a1e7d2-0005",
     [](Transform* p) {
         auto* o = SceneObject::Create("BulletTracerShort", p);
         auto* t = o->AddComponent<BulletTracerShort>();
         t->Tracer = o->AddComponent<TracerLine>();
         t->MoveSpeed = 200;
         return o;
     }},
    {"Combat/Rifle_AK", "c0a1e7d2-0006",
     [](Transform* p) {
         auto* o = SceneObject::Create("Rifle_AK", p);
         o->layer = CombatLayers::Weapons;
         auto* r = o->AddComponent<Weapon_Rifle>();
         r->Key = "Weapon_AK";
         r->WeaponData = AssetRef<RifleWeaponDataSO>("Combat/Weapon_AK");
         r->BulletTracer = T("Combat/BulletTracer");
         r->HitEvent = AssetRef<EventSO>("Combat/RifleHit");
         r->HitWithDamageEvent = AssetRef<EventSO>("Combat/RifleHitDamage");
         auto* muzzle = SceneObject::Create("Muzzle", o->transform());
         muzzle->transform()->SetLocalPosition({0, 0.05f, 0.6f});
         r->SetShootPoint(muzzle->transform());
         auto* body = o->AddComponent<BoxCollider>();
         body->size = {0.06f, 0.2f, 0.9f};
         return o;
     }},
    {"Combat/Frag", "c0a1e7d2-0007",
     [](Transform* p) {
         auto* o = SceneObject::Create("Frag", p);
         auto* g = o->AddComponent<Grenade>();
         g->FlySpeedCurve = FlySpeed();
         auto* fx = SceneObject::Create("Blast", o->transform());
         fx->AddComponent<EffectParticles>();
         fx->SetActive(false);
         g->ExplosionEffect = fx;
         return o;
     }},
    {"Combat/SpreadingFire", "c0a1e7d2-0008",
     [](Transform* p) {
         auto* o = SceneObject::Create("SpreadingFire", p);
         o->AddComponent<SpreadingFire>()->FirePartTemplate = T("Combat/FirePart");
         return o;
     }},
    {"Combat/FirePart", "c0a1e7d2-0009",
     [](Transform* p) {
         auto* o = SceneObject::Create("Flame", p);
         o->AddComponent<EffectParticles>();
         return o;
     }},
    {"Combat/FireGrenade", "c0a1e7d2-000a",
     [](Transform* p) {
         auto* o = SceneObject::Create("FireGrenade", p);
         auto* g = o->AddComponent<FireGrenade>();
         g->FlySpeedCurve = FlySpeed();
         g->ExplosionEffectTemplate = T("Combat/SpreadingFire");
         return o;
     }},
    {"Combat/GasCloud", "c0a1e7d2-000b",
     [](Transform* p) {
         auto* o = SceneObject::Create("GasCloud", p);
         o->AddComponent<DamageArea>();  // active while it lives
         o->AddComponent<EffectParticles>();
         Destroy(o, 8);
         return o;
     }},
    {"Combat/GasGrenade", "c0a1e7d2-000c",
     [](Transform* p) {
         auto* o = SceneObject::Create("GasGrenade", p);
         auto* g = o->AddComponent<GasGrenade>();
         g->FlySpeedCurve = FlySpeed();
         g->ExplosionEffectTemplate = T("Combat/GasCloud");
         return o;
     }},
    {"Combat/PTPGrenade", "c0a1e7d2-000d",
     [](Transform* p) {
         auto* o = SceneObject::Create("PTPGrenade", p);
         o->AddComponent<PTPGrenade>()->Damage = 35;
         o->AddComponent<SphereCollider>()->radius = 0.1f;
         return o;
     }},
    {"Combat/ReturnPTPGrenade", "c0a1e7d2-000e",
     [](Transform* p) {
         auto* o = SceneObject::Create("ReturnPTPGrenade", p);
         auto* r = o->AddComponent<ReturnPTPGrenade>();
         // An enemy's grenade hurts badly but does not kill a healthy player outright.
         r->Damage = 35;
         r->Grenade = T("Combat/PTPGrenade");
         auto* c = o->AddComponent<SphereCollider>();  // the throw-back sweep finds it
         c->radius = 0.3f;
         c->isTrigger = true;
         auto* wo = SceneObject::Create("ThrowBackWeapon", o->transform());
         wo->layer = CombatLayers::Weapons;
         auto* w = wo->AddComponent<Weapon_PTPGrenade>();
         w->Key = "Weapon_ReturnGrenade";
         w->WeaponData = AssetRef<RifleWeaponDataSO>("Combat/Weapon_ReturnGrenade");
         w->AutoThrow = true;
         w->DestroyAfterUnGrip = true;
         w->IgnoredLayers = CombatLayers::ThrowIgnored;
         r->Weapon = w;
         return o;
     }},
    {"Combat/BotGrenadeWeapon", "c0a1e7d2-000f",
     [](Transform* p) {
         auto* o = SceneObject::Create("BotGrenade", p);
         o->layer = CombatLayers::Weapons;
         auto* w = o->AddComponent<Weapon_BotGrenade>();
         w->Key = "Weapon_BotGrenade";
         w->WeaponData = AssetRef<RifleWeaponDataSO>("Combat/Weapon_BotGrenade");
         w->EjectedTemplate = T("Combat/ReturnPTPGrenade");
         w->IgnoredLayers = CombatLayers::Bit(CombatLayers::EnemyBody) | CombatLayers::Bit(CombatLayers::Weapons) |
                            CombatLayers::Bit(CombatLayers::TriggerVolumes);
         return o;
     }},
    {"Combat/AidKit", "c0a1e7d2-0010",
     [](Transform* p) {
         auto* o = SceneObject::Create("AidKit", p);
         o->layer = CombatLayers::Weapons;
         auto* w = o->AddComponent<Weapon_AIM>();
         w->Key = "Weapon_AID";
         w->WeaponData = AssetRef<RifleWeaponDataSO>("Items/Weapon_AID");
         w->Visual = SceneObject::Create("KitModel", o->transform());
         return o;
     }},
};

SceneObject* HandGrenade(Transform* p, const char* name, const char* thrown, const char* data, const char* key) {
    auto* o = SceneObject::Create(name, p);
    o->layer = CombatLayers::Weapons;
    auto* w = o->AddComponent<Weapon_Grenade>();
    w->Key = key;
    w->EjectedTemplate = T(thrown);
    w->WeaponData = AssetRef<RifleWeaponDataSO>(data);
    w->EjectPoint = SceneObject::Create("EjectPoint", o->transform())->transform();
    w->TrajectoryView = o->AddComponent<TracerLine>();
    w->DangerZoneView = SceneObject::Create("DangerZone", o->transform())->transform();
    w->Visual = SceneObject::Create("GrenadeModel", o->transform());
    w->IgnoredLayers = CombatLayers::ThrowIgnored;
    return o;
}

const TemplateRegistration s_handGrenades[] = {
    {"Combat/FragWeapon", "c0a1e7d2-0011",
     [](Transform* p) { return HandGrenade(p, "FragWeapon", "Combat/Frag", "Items/Weapon_Grenade", "Weapon_Grenade"); }},
    {"Combat/FireGrenadeWeapon", "c0a1e7d2-0012",
     [](Transform* p) {
         return HandGrenade(p, "FireGrenadeWeapon", "Combat/FireGrenade", "Combat/Weapon_FireGrenade", "Weapon_FireGrenade");
     }},
    {"Combat/GasGrenadeWeapon", "c0a1e7d2-0013",
     [](Transform* p) {
         return HandGrenade(p, "GasGrenadeWeapon", "Combat/GasGrenade", "Combat/Weapon_GasGrenade", "Weapon_GasGrenade");
     }},
};
}  // namespace
