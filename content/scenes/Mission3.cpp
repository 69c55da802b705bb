/*
 * Builds the third mission's props out of primitives and reports deaths on the kill channel.
 * Flame, barrel fire and blast are registered as templates, and a barrel or tank finds what it
 * spawns by name, so the registered names and the strings passed to Exploding have to match. A
 * barrel leads to a fire that holds a flame template in turn, while a tank leads to a blast that
 * removes itself.
 */
#include "content/scenes/Mission3.h"

#include "platform/render/Rendering.h"
#include "combat/props/ExplodingObject.h"
#include "combat/weapons/SpreadingFire.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "content/scenes/LevelBuilder.h"
#include "content/templates/PrimitiveVisuals.h"
#include "frame/EventSO.h"
#include "levels/ICondition.h"
#include "levels/LevelInfoSO.h"
#include "levels/MissionController.h"
#include "levels/MissionSO.h"
#include "platform/animation/Spline.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

namespace PV = PrimitiveVisuals;

void DeathWatcher::Update() {
    if (_raised || !Condition || !Condition->IsComplete()) return;
    // Set before the call, so Died goes out at most once, even if the condition stays complete or
    // turns incomplete and complete again.
    _raised = true;
    Died.Invoke();
}

namespace Mission3 {
void AnnounceKill(SceneEvent<>& deathEvent, SceneComponent* owner) {
    EventSO* channel = Resources::Load<EventSO>(LevelAssets::KillEvent);
    // The flag lives on the heap because the listener outlives this function, and copies of the
    // lambda share it: a second raise of the event finds it true and is ignored.
    auto once = std::make_shared<bool>(false);
    deathEvent.AddListener(owner, [channel, once] {
        if (*once || !channel) return;
        *once = true;
        channel->Call();
    });
}

namespace {
SceneObject* FlamePart(Transform* parent) {
    auto* o = SceneObject::Create("Flame", parent);
    o->AddComponent<ParticleSystem>();
    PV::Add(o->transform(), PrimitiveType::Sphere, {0.7f, 0.9f, 0.7f}, PV::Flame, {0, 0.35f, 0});
    PV::Add(o->transform(), PrimitiveType::Sphere, {0.35f, 0.5f, 0.35f}, PV::FlameCore, {0, 0.6f, 0});
    return o;
}

SceneObject* BarrelFire(Transform* parent) {
    auto* o = SceneObject::Create("BarrelFire", parent);
    auto* fire = o->AddComponent<SpreadingFire>();
    fire->SummaryDamage = 40;
    fire->DamageTicks = 4;
    fire->Radius = 3.5f;
    // Looked up when a fire is built, not when the table below is registered, so the order of the
    // table's entries does not matter.
    if (const ObjectTemplate* part = TemplateRegistry::Find("Mission3/FlamePart")) fire->FirePartTemplate = *part;
    return o;
}

SceneObject* Blast(Transform* parent) {
    auto* o = SceneObject::Create("Blast", parent);
    o->AddComponent<ParticleSystem>();
    PV::Add(o->transform(), PrimitiveType::Sphere, Vector3::one() * 4, PV::Flame);
    PV::Add(o->transform(), PrimitiveType::Sphere, Vector3::one() * 2.4f, PV::FlameCore);
    Destroy(o, 0.8f);
    return o;
}

const TemplateRegistration s_props[] = {
    {"Mission3/FlamePart", "7c41d2e0-5a3b-4e8f-b1a2-93c4d5e6f701", &FlamePart},
    {"Mission3/BarrelFire", "7c41d2e0-5a3b-4e8f-b1a2-93c4d5e6f702", &BarrelFire},
    {"Mission3/Blast", "7c41d2e0-5a3b-4e8f-b1a2-93c4d5e6f703", &Blast},
};

SceneObject* Exploding(const char* name, Transform* parent, Vector3 at, Vector3 size, Color color, float radius, float damage,
                       const char* spawn) {
    auto* o = SceneObject::Create(name, parent);
    // The given point is on the ground and the body's centre goes half a height above it: a tank
    // 1.6 high is centred at 0.8, so its collider starts at ground level.
    o->transform()->SetPosition(at + Vector3{0, size.y * 0.5f, 0});
    o->AddComponent<BoxCollider>()->size = size;
    PV::Add(o->transform(), PrimitiveType::Cylinder, {size.x, size.y * 0.5f, size.z}, color);
    auto* e = o->AddComponent<ExplodingObject>();
    e->Radius = radius;
    e->Damage = damage;
    if (const ObjectTemplate* t = TemplateRegistry::Find(spawn)) e->SpawnObject = *t;
    auto* pivot = SceneObject::Create("Pivot", o->transform());
    // Measured from the ground point again, not from the raised centre, so the pivot sits 0.1
    // above the base.
    pivot->transform()->SetPosition(at + Vector3{0, 0.1f, 0});
    e->ExplosionPivot = pivot->transform();
    SceneObject::Create("Target", o->transform())->AddComponent<ForPlayerShootTarget>();
    return o;
}
}  // namespace

SceneObject* PlaceFireBarrel(Transform* parent, Vector3 at) {
    // The burst itself is small, 10 within 1.5; the fire it spawns is set to 40 within 3.5.
    return Exploding("FireBarrel", parent, at, {0.6f, 0.9f, 0.6f}, Color(0.75f, 0.2f, 0.1f), 1.5f, 10, "Mission3/BarrelFire");
}

SceneObject* PlaceFuelTank(Transform* parent, Vector3 at, float radius) {
    return Exploding("FuelTank", parent, at, {1.4f, 1.6f, 1.4f}, Color(0.85f, 0.7f, 0.1f), radius, 250, "Mission3/Blast");
}

BezierSpline* PlacePath(const char* name, Transform* parent, std::initializer_list<Vector3> points) {
    auto* path = SceneObject::Create(name, parent)->AddComponent<BezierSpline>();
    for (Vector3 p : points) path->AddPoint(p);
    // Comes after the loop, as the curve is shaped from the points already added.
    path->AutoConstructSpline();
    return path;
}

SceneObject* PlaceBlock(const char* name, Transform* parent, Vector3 centre, Vector3 size, Color color) {
    auto* o = SceneObject::Create(name, parent);
    // Takes the centre, unlike the barrel and the tank: a block 2 high that stands on y = 0 needs
    // its centre at y = 1.
    o->transform()->SetPosition(centre);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->walkable = true;
    PV::Add(o->transform(), PrimitiveType::Cube, size, color);
    return o;
}
}  // namespace Mission3
