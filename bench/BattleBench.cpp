// The player in cover against N enemy soldiers in cover shooting at it: physics, navigation, animators,
// brains and bullets together. Median and 99th-percentile microseconds per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "actors/enemies/QuadrocopterBot.h"
#include "actors/enemies/QuadrocopterCombatPoint.h"
#include "actors/targets/ForBotShootTarget.h"
#include "actors/vehicles/HelicopterMover.h"
#include "platform/animation/Spline.h"
#include "actors/player/PlayerHealth.h"
#include "actors/enemies/SimpleBot.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/Inventory.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/store/Preferences.h"
#include "platform/core/Scene.h"

namespace {
constexpr int MeasuredFrames = 600;
constexpr int SettleFrames = 600;  // walk-in and the first combat cycles

WayPoint* Cover(const char* name, Vector3 at, float yaw) {
    auto* o = SceneObject::Create(name);
    o->transform()->SetPosition(at);
    o->transform()->SetEulerAngles({0, yaw, 0});
    o->AddComponent<Shelter>()->Type = Shelter::ShelterType::Stay;
    return o->AddComponent<WayPoint>();
}

void Block(Vector3 at, Vector3 size, bool walkable) {
    auto* o = SceneObject::Create(walkable ? "Floor" : "CoverBlock");
    o->transform()->SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->walkable = walkable;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// The other enemy kinds, placed north of the player in rows: drones at their combat points (on a short
// approach path each), turrets sweeping, helicopters hovering and firing.
void PlaceDrones(int count) {
    for (int i = 0; i < count; ++i) {
        const float x = (i % 10 - 4.5f) * 3.0f;
        const float z = 14 + (i / 10) * 3.0f;
        auto* pathObject = SceneObject::Create("DronePath");
        auto* path = pathObject->AddComponent<BezierSpline>();
        path->AddPoint({x, 5, z + 6});
        path->AddPoint({x, 4, z});
        path->AutoConstructSpline();
        auto* pointObject = SceneObject::Create("CombatPoint", pathObject->transform());
        pointObject->transform()->SetPosition({x, 4, z});
        auto* point = pointObject->AddComponent<QuadrocopterCombatPoint>();
        point->Positions.push_back({pointObject->transform(), 4, 0.2f});
        CreationBatch batch;
        SceneObject* d = TemplateRegistry::Find("EnemyDrone")->Build(nullptr);
        d->transform()->SetPosition({x, 5, z + 6});
        d->GetComponent<QuadrocopterBot>()->CombatPoint = point;
    }
}

void PlaceTurrets(int count) {
    for (int i = 0; i < count; ++i) {
        SceneObject* t = Instantiate("EnemyTurret");
        t->transform()->SetPosition({(i % 10 - 4.5f) * 3.0f, 0, 18 + (i / 10) * 3.0f});
        t->transform()->SetEulerAngles({0, 180, 0});
    }
}

void PlaceHelicopters(int count) {
    for (int i = 0; i < count; ++i) {
        SceneObject* h = Instantiate("EnemyHelicopter");
        h->transform()->SetPosition({(i % 5 - 2) * 8.0f, 9, 30 + (i / 5) * 8.0f});
        h->transform()->SetEulerAngles({0, 180, 0});
        if (ForBotShootTarget* player = ForBotShootTarget::Instance())
            h->GetComponent<HelicopterMover>()->ShootTo(player->AimTransform());
    }
}

void BuildBattle(int enemies) {
    Block({0, -0.5f, 20}, {120, 1, 120}, true);
    // The player behind a block at the south end, facing north.
    Block({0, 0.5f, -9}, {2, 1, 0.4f}, false);
    const int columns = std::min(enemies, 20);
    for (int i = 0; i < enemies; ++i) {
        float x = (i % columns - (columns - 1) * 0.5f) * 3.0f;
        float z = 10 + (i / columns) * 3.0f;
        Block({x, 0.5f, z - 0.7f}, {1.6f, 1, 0.4f}, false);
    }
    NavMesh::BakeFromColliders();

    SceneObject* p = Instantiate("Soldier");
    auto* player = p->GetComponent<Humanoid>();
    auto* health = p->AddComponent<PlayerHealth>();
    health->Controlled = player;
    player->_iHealth = health;
    if (SceneObject* rifle = Instantiate("Rifle")) {
        player->EquipController->Inventory->SetToSlot(0, rifle->GetComponent<Weapon>(), true);
        player->EquipController->ForceSelectWeapon(0);
    }
    SceneObject::Create("AimPoint", p->transform())->AddComponent<ForBotShootTarget>()->transform()->SetLocalPosition(
        {0, 1.3f, 0});
    player->GoTeleport(Cover("PlayerCover", {0, 0, -10}, 0));

    for (int i = 0; i < enemies; ++i) {
        float x = (i % columns - (columns - 1) * 0.5f) * 3.0f;
        float z = 10 + (i / columns) * 3.0f;
        SceneObject* e = Instantiate("EnemySoldier");
        if (!e) continue;
        e->transform()->SetPosition({x, 0, z + 1.5f});
        auto* bot = e->GetComponent<SimpleBot>();
        bot->TargetPoint = Cover("EnemyCover", {x, 0, z}, 180);
    }
}
}  // namespace

static void BM_Battle(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Log::SetConsoleEnabled(false);
    PreferenceStore::OpenInMemory();
    Engine::Init({});
    Random::InitState(11);
    BuildBattle(enemies);
    Engine::RunFrames(SettleFrames);

    int inCover = 0;
    for (auto* bot : FindObjectsOfType<SimpleBot>())
        if (bot->Controlled && bot->Controlled->CombatController && bot->Controlled->CombatController->IsEntered) ++inCover;

    std::vector<double> frames;
    frames.reserve(MeasuredFrames);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Engine::Step();
        auto t1 = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1e6);
    }
    state.counters["median_us"] = Percentile(frames, 0.5);
    state.counters["p99_us"] = Percentile(frames, 0.99);
    state.counters["enemies_in_cover"] = inCover;
    Engine::Shutdown();
}
BENCHMARK(BM_Battle)->Arg(10)->Arg(50)->Arg(200)->UseManualTime()->Iterations(MeasuredFrames)->Unit(benchmark::kMicrosecond);

// The cost of each enemy kind: one kind at a time (0 soldiers, 1 drones, 2 turrets, 3 helicopters) in a
// fixed number, then a mixed scene of all four. The per-enemy counter divides the median frame by the count.
namespace {
enum Kind { Soldiers = 0, Drones = 1, Turrets = 2, Helicopters = 3, Mixed = 4 };

int BuildKind(int kind, int count) {
    BuildBattle(kind == Soldiers ? count : kind == Mixed ? count / 2 : 0);
    switch (kind) {
        case Drones: PlaceDrones(count); return count;
        case Turrets: PlaceTurrets(count); return count;
        case Helicopters: PlaceHelicopters(count); return count;
        case Mixed:
            PlaceDrones(count / 4);
            PlaceTurrets(count / 4);
            PlaceHelicopters(1);
            return count / 2 + 2 * (count / 4) + 1;
        default: return count;
    }
}
}  // namespace

static void BM_EnemyKinds(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    Log::SetConsoleEnabled(false);
    PreferenceStore::OpenInMemory();
    Engine::Init({});
    Random::InitState(11);
    const int placed = BuildKind(kind, count);
    Engine::RunFrames(SettleFrames);
    std::vector<double> frames;
    frames.reserve(MeasuredFrames);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Engine::Step();
        auto t1 = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1e6);
    }
    const double median = Percentile(frames, 0.5);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = Percentile(frames, 0.99);
    state.counters["enemies"] = placed;
    state.counters["us_per_enemy"] = placed > 0 ? median / placed : 0;
    state.SetLabel(kind == Soldiers ? "soldiers" : kind == Drones ? "drones" : kind == Turrets ? "turrets" : kind == Helicopters ? "helicopters" : "mixed");
    Engine::Shutdown();
}
BENCHMARK(BM_EnemyKinds)
    ->Args({Soldiers, 10})
    ->Args({Drones, 10})
    ->Args({Turrets, 10})
    ->Args({Helicopters, 4})
    ->Args({Mixed, 20})
    ->UseManualTime()
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMicrosecond);
