// The third mission's first level, in the second location: soldiers in cover with a patrol walking behind
// them and a fire barrel between them; then an auto turret and a drone among the last soldiers, one of them
// in a helmet.
#include "actors/enemies/AutoTurret.h"
#include "actors/enemies/BotConfigurator.h"
#include "actors/enemies/QuadrocopterBot.h"
#include "actors/enemies/QuadrocopterCombatPoint.h"
#include "actors/enemies/SimplePatrolBot.h"
#include "characters/WayPoint.h"
#include "content/scenes/LevelBuilder.h"
#include "content/scenes/Mission3.h"
#include "platform/animation/Spline.h"
#include "platform/core/Scene.h"

namespace {
using T = Shelter::ShelterType;
using D = Shelter::DirectionType;

WayPoint* Point(Transform* parent, const char* name, Vector3 at) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(at);
    return o->AddComponent<WayPoint>();
}

SceneObject* Patrol(Transform* parent, const char* name, std::vector<Vector3> circuit) {
    SceneObject* o = Place("EnemyPatrol", parent);
    if (!o) return nullptr;
    o->name = name;
    o->transform()->SetPosition(circuit.front());
    o->transform()->SetEulerAngles({0, 180, 0});
    auto* bot = o->GetComponent<SimplePatrolBot>();
    for (size_t i = 0; i < circuit.size(); ++i)
        bot->TargetPoints.push_back(Point(parent, (std::string(name) + "_Point" + std::to_string(i)).c_str(), circuit[i]));
    bot->StayTime = 2;
    bot->SetHealth(80);
    bot->SetMaxHealth(80);
    auto dead = std::make_shared<SceneEvent<>>();
    bot->DeadEventPhysics.AddListener(bot, [dead](Vector3, Vector3, Transform*) { dead->Invoke(); });
    Mission3::AnnounceKill(*dead, bot);
    return o;
}

SceneObject* Turret(Transform* parent, Vector3 at, float yaw) {
    SceneObject* o = Place("EnemyTurret", parent);
    if (!o) return nullptr;
    o->transform()->SetPosition(at);
    o->transform()->SetEulerAngles({0, yaw, 0});
    auto* turret = o->GetComponent<AutoTurret>();
    Mission3::AnnounceKill(turret->DeadEvent, turret);
    return o;
}

SceneObject* Drone(Transform* parent) {
    auto* pathObject = SceneObject::Create("DroneApproach", parent);
    auto* path = pathObject->AddComponent<BezierSpline>();
    for (Vector3 p : {Vector3{12, 6, 34}, Vector3{8, 5, 28}, Vector3{3, 4.5f, 24}, Vector3{1, 4, 21}}) path->AddPoint(p);
    path->AutoConstructSpline();
    auto* pointObject = SceneObject::Create("DroneCombatPoint", pathObject->transform());
    pointObject->transform()->SetPosition({1, 4, 21});
    auto* point = pointObject->AddComponent<QuadrocopterCombatPoint>();
    point->MoveSpeed = 1.5f;
    for (Vector3 p : {Vector3{1, 4, 21}, Vector3{-2.5f, 4.5f, 20}, Vector3{3, 3.8f, 22}}) {
        auto* spot = SceneObject::Create("DroneSpot", pathObject->transform());
        spot->transform()->SetPosition(p);
        point->Positions.push_back({spot->transform(), 4, 0.2f});
    }
    SceneObject* o = Place("EnemyDrone", parent);
    if (!o) return nullptr;
    o->transform()->SetPosition({12, 6, 34});
    auto* bot = o->GetComponent<QuadrocopterBot>();
    bot->CombatPoint = point;
    // Down is its death: the drone raises no event of its own, so the level watches its objective.
    auto* watcher = o->AddComponent<DeathWatcher>();
    watcher->Condition = bot;
    Mission3::AnnounceKill(watcher->Died, watcher);
    return o;
}

void BuildLevel_3_1() {
    Mission3::SelectMissionOf("Levels/Level_3_1");
    LevelLayout l = LevelLayoutOf("Level_3_1");
    l.Ground = {{{0, -0.5f, 16}, {34, 1, 48}}};
    l.Cover = {
        {{0, 0.5f, 3}, {1.6f, 1.0f, 0.5f}},      // the player's first wall
        {{1, 0.5f, 11}, {1.6f, 1.0f, 0.5f}},     // the player's second wall
        {{-4, 0.5f, 15}, {1.6f, 1.0f, 0.5f}},    // the soldiers' walls
        {{4, 0.5f, 15}, {1.6f, 1.0f, 0.5f}},
        {{-3, 0.5f, 24}, {1.6f, 1.0f, 0.5f}},
        {{5, 0.5f, 25}, {1.6f, 1.0f, 0.5f}},
    };
    l.Route = {{{0, 0, 2.3f}, T::Sit, D::Up}, {{1, 0, 10.3f}, T::Sit, D::Up}};
    l.Enemies = {
        {0, {-5, 0, 21}, {-4, 0, 15.7f}, T::Sit, D::Up, false, 100, 2},
        {0, {5, 0, 21}, {4, 0, 15.7f}, T::Sit, D::Up, false, 100, 2},
        {1, {-3, 0, 30}, {-3, 0, 24.7f}, T::Sit, D::Up, false, 100, 3, true},
    };
    l.Extras = {
        {0, [](Transform* p) { return Patrol(p, "Patrol_0", {{-6, 0, 19}, {6, 0, 19}}); }},
        {1, [](Transform* p) { return Turret(p, {5, 0, 26.2f}, 180); }},
        {1, [](Transform* p) { return Drone(p); }},
    };
    // Beside the left soldier's wall, where the patrol passes: its fire reaches both.
    l.Wire = [](const LevelParts& parts) {
        Mission3::PlaceFireBarrel(parts.Enemies, {-2.6f, 0, 16.4f});
        // The soldiers of this level wear mixed uniforms.
        for (BotConfigurator* config : parts.Enemies->GetComponentsInChildren<BotConfigurator>(true)) config->SetRandomMaterial();
    };
    BuildLevel(l);
}
const SceneRecipeRegistration s_level_3_1("Level_3_1", &BuildLevel_3_1);
}  // namespace
