// Weapons, projectiles, effects and props of combat.
#include "combat/effects/BulletImpact.h"
#include "combat/effects/BulletTracer.h"
#include "combat/effects/BulletTracerShort.h"
#include "combat/CombatLayers.h"
#include "combat/damage/DamageArea.h"
#include "combat/weapons/FireGrenade.h"
#include "combat/weapons/GasGrenade.h"
#include "combat/weapons/ReturnPTPGrenade.h"
#include "combat/weapons/SpreadingFire.h"
#include "combat/weapons/Weapon_AIM.h"
#include "combat/weapons/Weapon_BotGrenade.h"
#include "combat/weapons/Weapon_Grenade.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/core/Scene.h"

namespace {
// The key must be registered by the time of the call, since the result of Find is dereferenced at
// once. The calls sit inside builders, which run after the tables below are set up, so an entry
// may name one that stands later, as SpreadingFire does with FirePart.
const ObjectTemplate& T(const char* key) { return *TemplateRegistry::Find(key); }

// A particle effect on `o` (or a child turned by `euler`): `rate` per second for `duration` seconds, or
// for as long as it lives with `loop`.
ParticleSystem* Particles(SceneObject* o, Color color, float size, float speed, float lifetime, float rate,
                          float duration, bool loop, float gravity = 0) {
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->startColor = color;
    ps->startSize = size;
    ps->startSpeed = speed;
    ps->startLifetime = lifetime;
    // Rate times duration gives the size of a burst: the impact's sparks at 200 for 0.06 seconds
    // come to 12 particles. For a looping effect, rate times lifetime gives the number alive: 40
    // at 0.6 seconds is 24 flames.
    ps->rateOverTime = rate;
    ps->duration = duration;
    ps->loop = loop;
    ps->gravityModifier = gravity;
    // A ceiling above what the effects here need; the densest, the fire of a blast, emits 700 *
    // 0.15 = 105. A much higher rate or longer lifetime would run into it and thin the effect out.
    ps->maxParticles = 300;
    return ps;
}

// Lets one effect hold several particle systems, each on an object with its own direction. A turn
// of -90 about x points the child's forward axis up, which is how fire and smoke rise; with no
// turn it keeps the parent's direction.
SceneObject* Child(const char* name, SceneObject* parent, Vector3 euler = {}) {
    auto* o = SceneObject::Create(name, parent->transform());
    o->transform()->SetLocalEulerAngles(euler);
    return o;
}

// Sparks thrown out along the surface's normal (the impact looks along it) and a puff of dust.
SceneObject* Impact(Transform* p, const char* name, Color sparks, Color dust) {
    auto* o = SceneObject::Create(name, p);
    // One second outlasts the slowest part, the dust: the last grain leaves at 0.08 and lives 0.6,
    // so it is gone at 0.68. Longer particle lifetimes need a longer value here.
    o->AddComponent<BulletImpact>()->Lifetime = 1;
    auto* s = Particles(o, sparks, 0.05f, 4, 0.3f, 200, 0.06f, false, 1);
    s->shapeAngle = 35;
    // Dust gets an unturned child, so it leaves along the same normal as the sparks, but slower
    // and in a wider cone. Its slightly negative gravity makes it drift up where the sparks fall.
    auto* d = Particles(Child("Dust", o), dust, 0.12f, 0.8f, 0.6f, 100, 0.08f, false, -0.05f);
    d->shapeAngle = 50;
    return o;
}

// A line renderer drawing a bright streak that fades toward its tail.
LineRenderer* TracerLine(SceneObject* o, float width) {
    auto* line = o->AddComponent<LineRenderer>();
    // The far end is 0.6 of the near one: a width of 0.035 narrows to 0.021.
    line->SetWidth(width, width * 0.6f);
    line->SetColors(Color(1, 0.95f, 0.6f, 1), Color(1, 0.75f, 0.3f, 0.35f));
    line->shadowCastingMode = ShadowCastingMode::Off;
    return line;
}

// The sound is tied to the object coming alive, so nobody has to call Play. The effect that
// carries it must therefore appear at the moment the sound is wanted.
AudioSource* OneShotSource(SceneObject* o, const char* clip) {
    auto* a = o->AddComponent<AudioSource>();
    a->clip = Resources::Load<AudioClip>(clip);
    a->playOnAwake = true;
    return a;
}

// Fire and smoke of a blast, with its sound; it clears itself away after a few seconds.
void Blast(SceneObject* o, float radius) {
    // Fire first: what draws later covers it.
    auto* fire = Particles(Child("Fire", o, {-90, 0, 0}), Color(1, 0.55f, 0.15f, 1), 0.55f, 6 * radius / 4, 0.7f, 700,
                           0.15f, false, -0.2f);
    // The radius enters through the fire's speed alone: 4 gives 6 * 4 / 4 = 6, and 3 gives 4.5.
    // Over the 0.7 second lifetime that carries the flames about 4.2 and 3.15 units, close to the
    // radius asked for. Smoke and sound stay the same for any radius, and damage is not set here.
    fire->shapeAngle = 80;
    auto* smoke = Particles(Child("Smoke", o, {-90, 0, 0}), Color(0.3f, 0.29f, 0.27f, 0.3f), 0.7f, 1.2f, 1.6f, 40, 0.3f,
                            false, -0.15f);
    smoke->shapeAngle = 60;
    OneShotSource(o, "Combat/Explosion");
    // Must outlast the smoke, whose last puff leaves at 0.3 and lives 1.6, ending at 1.9. The
    // audio source is on this same object, so a short lifetime would also cut the sound.
    o->AddComponent<BulletImpact>()->Lifetime = 3;
}
// Grenades slow a little toward the end of the arc.
Curve FlySpeed() { return Curve({{0, 1.2f, 0, -0.5f}, {1, 0.8f, -0.5f, 0}}); }

// Each entry is a key, an id and a builder. The entries register during static initialisation,
// while the builders run when something is instantiated. Other code and data reach these by key,
// so renaming one means changing its users too.
const TemplateRegistration s_templates[] = {
    {"Combat/ImpactDefault", "c0a1e7d2-0001",
     [](Transform* p) { return Impact(p, "ImpactDefault", Color(1, 0.85f, 0.5f, 1), Color(0.55f, 0.5f, 0.4f, 0.8f)); }},
    {"Combat/ImpactMetal", "c0a1e7d2-0002",
     [](Transform* p) { return Impact(p, "ImpactMetal", Color(1, 1, 0.75f, 1), Color(0.6f, 0.6f, 0.62f, 0.5f)); }},
    {"Combat/ImpactConcrete", "c0a1e7d2-0003",
     [](Transform* p) { return Impact(p, "ImpactConcrete", Color(0.95f, 0.8f, 0.55f, 1), Color(0.7f, 0.67f, 0.6f, 0.85f)); }},
    {"Combat/BulletTracer", "c0a1e7d2-0004",
     [](Transform* p) {
         auto* o = SceneObject::Create("BulletTracer", p);
         auto* t = o->AddComponent<BulletTracer>();
         t->Tracer = TracerLine(o, 0.035f);
         t->Lifetime = 0.06f;
         return o;
     }},
    {"Combat/BulletTracerShort", "c0a1e7d2-0005",
     [](Transform* p) {
         auto* o = SceneObject::Create("BulletTracerShort", p);
         auto* t = o->AddComponent<BulletTracerShort>();
         auto* line = TracerLine(o, 0.1f);
         // In local space the streak travels with its object, which MoveSpeed drives. The longer
         // tracer above leaves this setting alone and just shows for 0.06 seconds.
         line->useWorldSpace = false;
         t->Tracer = line;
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
         // The muzzle is 0.6 ahead, past the collider below, which reaches 0.45 from its centre; a
         // shot therefore starts outside the rifle's own box.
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
         Blast(fx, 4);
         // The blast is built along with the grenade and put to sleep, so ExplosionEffect is an
         // object owned by this grenade. It has to be woken to show. The fire and gas grenades
         // differ: they hold a template and need a new object made.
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
         auto* flame = Particles(Child("Flames", o, {-90, 0, 0}), Color(1, 0.5f, 0.1f, 0.9f), 0.35f, 1.6f, 0.6f, 40, 1,
                                 true, -0.1f);
         flame->shapeAngle = 15;
         flame->shapeRadius = 0.3f;
         auto* smoke = Particles(Child("Smoke", o, {-90, 0, 0}), Color(0.2f, 0.2f, 0.2f, 0.6f), 0.6f, 1.2f, 1.5f, 8, 1,
                                 true, -0.1f);
         smoke->shapeAngle = 10;
         return o;
     }},
    {"Combat/FireGrenade", "c0a1e7d2-000a",
     [](Transform* p) {
         auto* o = SceneObject::Create("FireGrenade", p);
         auto* g = o->AddComponent<FireGrenade>();
         g->FlySpeedCurve = FlySpeed();
         // Three templates chain here: the grenade names SpreadingFire, which in turn names
         // FirePart for its single flames.
         g->ExplosionEffectTemplate = T("Combat/SpreadingFire");
         return o;
     }},
    {"Combat/GasCloud", "c0a1e7d2-000b",
     [](Transform* p) {
         auto* o = SceneObject::Create("GasCloud", p);
         o->AddComponent<DamageArea>();  // active while it lives
         auto* gas = Particles(o, Color(0.65f, 0.75f, 0.25f, 0.45f), 1.2f, 0.4f, 3, 25, 1, true, -0.02f);
         gas->shape = ParticleShape::Sphere;
         gas->shapeRadius = 2;
         // Cloud and DamageArea share one object, so this single delayed Destroy ends the harm and
         // the gas together. Moving either to another object would let one outlive the other.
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
         auto* g = o->AddComponent<PTPGrenade>();
         g->Damage = 35;
         o->AddComponent<SphereCollider>()->radius = 0.1f;
         auto* fx = SceneObject::Create("Blast", o->transform());
         // A smaller blast than the frag's: radius 3 against 4.
         Blast(fx, 3);
         fx->SetActive(false);
         g->ExplosionEffect = fx;
         return o;
     }},
    {"Combat/ReturnPTPGrenade", "c0a1e7d2-000e",
     [](Transform* p) {
         auto* o = SceneObject::Create("ReturnPTPGrenade", p);
         auto* r = o->AddComponent<ReturnPTPGrenade>();
         // An enemy's grenade hurts badly but does not kill a healthy player outright.
         r->Damage = 35;
         // The outer object is what lies about and can be picked for throwing back; the PTPGrenade
         // it refers to is a separate template, looked up now and not built yet.
         r->Grenade = T("Combat/PTPGrenade");
         auto* c = o->AddComponent<SphereCollider>();  // the throw-back sweep finds it
         c->radius = 0.3f;
         // A trigger can be found by a physics query without pushing bodies around, so the
         // generous 0.3 radius does not make the grenade bump into things.
         c->isTrigger = true;
         auto* wo = SceneObject::Create("ThrowBackWeapon", o->transform());
         // The layer is set on the child alone; the grenade itself is not put on the weapons
         // layer.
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
         // What the bot ejects is the returnable wrapper, not the bare PTPGrenade, so the player
         // gets the chance to throw it back.
         w->EjectedTemplate = T("Combat/ReturnPTPGrenade");
         // Bit turns a layer number into a mask bit, and the three are joined. Leaving out
         // EnemyBody would let the throw catch on the bot and its fellows.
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

// Shared body of the three hand grenades. The four strings have the same type, so a swapped pair
// still compiles: name labels the object, thrown is a template key, data an asset key, and key
// identifies the weapon.
SceneObject* HandGrenade(Transform* p, const char* name, const char* thrown, const char* data, const char* key) {
    auto* o = SceneObject::Create(name, p);
    o->layer = CombatLayers::Weapons;
    auto* w = o->AddComponent<Weapon_Grenade>();
    w->Key = key;
    // Resolved while the weapon is being built, so the thrown grenade's template must be
    // registered even if no throw ever happens.
    w->EjectedTemplate = T(thrown);
    w->WeaponData = AssetRef<RifleWeaponDataSO>(data);
    w->EjectPoint = SceneObject::Create("EjectPoint", o->transform())->transform();
    // The arc shows only while the throw is aimed.
    auto* arc = o->AddComponent<LineRenderer>();
    arc->SetWidth(0.06f, 0.06f);
    arc->SetColors(Color(1, 1, 1, 0.9f), Color(1, 0.4f, 0.3f, 0.9f));
    arc->shadowCastingMode = ShadowCastingMode::Off;
    arc->SetEnabled(false);
    w->TrajectoryView = arc;
    // Aim marker, eject point and model are children, so they move with the weapon and go away
    // with it.
    w->DangerZoneView = SceneObject::Create("DangerZone", o->transform())->transform();
    w->Visual = SceneObject::Create("GrenadeModel", o->transform());
    w->IgnoredLayers = CombatLayers::ThrowIgnored;
    return o;
}

// A second table because its builders call HandGrenade, which is defined after the first. The ids
// carry on from 0010, so a new entry in either table needs a number unused in both.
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
