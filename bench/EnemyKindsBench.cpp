// The cost of each enemy kind: one kind at a time (soldiers, drones, turrets, helicopters) in a fixed
// number, then a mixed scene of all four, over the battle scene. The per-enemy counter divides the median
// frame by the count.
#include <benchmark/benchmark.h>

#include "actors/enemies/QuadrocopterBot.h"
#include "actors/enemies/QuadrocopterCombatPoint.h"
#include "actors/vehicles/HelicopterMover.h"
#include "bench/BattleScene.h"
#include "platform/animation/Spline.h"

namespace {
using namespace bench;

// The other enemy kinds, placed north of the player in rows: drones at their combat points (on a short
// approach path each), turrets sweeping, helicopters hovering and firing.
void PlaceDrones(int count) {
    // Ten drones per row, 3 units apart and centred on x = 0: i = 0 gives x = -13.5, i = 9 gives
    // 13.5, and i = 10 starts the next row 3 units further north.
    for (int i = 0; i < count; ++i) {
        const float x = (i % 10 - 4.5f) * 3.0f;
        const float z = 14 + (i / 10) * 3.0f;
        auto* pathObject = SceneObject::Create("DronePath");
        auto* path = pathObject->AddComponent<BezierSpline>();
        path->AddPoint({x, 5, z + 6});
        path->AddPoint({x, 4, z});
        path->AutoConstructSpline();
        auto* pointObject = SceneObject::Create("CombatPoint", pathObject->transform());
        // The combat point sits on the second path point, while the drone starts on the first, 6
        // units further north and 1 higher.
        pointObject->transform()->SetPosition({x, 4, z});
        auto* point = pointObject->AddComponent<QuadrocopterCombatPoint>();
        point->Positions.push_back({pointObject->transform(), 4, 0.2f});
        // The batch stays open to the end of the loop body, so the drone's position and
        // CombatPoint are set while it is still in scope.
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
        // Five to a row, 8 units apart: i % 5 - 2 runs from -2 to 2, so x runs from -16 to 16.
        h->transform()->SetPosition({(i % 5 - 2) * 8.0f, 9, 30 + (i / 5) * 8.0f});
        h->transform()->SetEulerAngles({0, 180, 0});
        // The target is read when each helicopter is placed, so the battle must be built first.
        // With no instance the helicopter gets no ShootTo call.
        if (ForBotShootTarget* player = ForBotShootTarget::Instance())
            h->GetComponent<HelicopterMover>()->ShootTo(player->AimTransform());
    }
}

enum Kind { Soldiers = 0, Drones = 1, Turrets = 2, Helicopters = 3, Mixed = 4 };

// Builds the battle first, then adds the other kinds. Returns how many enemies were placed, which
// for Mixed differs from the count asked for.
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
            // The sum repeats the integer divisions above: a count of 20 gives 10 soldiers, 5
            // drones, 5 turrets and 1 helicopter, 21 in all.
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
    // A fixed seed, set before anything is placed, starts each kind from the same random sequence.
    Random::InitState(11);
    const int placed = BuildKind(kind, count);
    Engine::RunFrames(SettleFrames);
    std::vector<double> frames;
    frames.reserve(MeasuredFrames);
    for (auto _ : state) {
        // Only the step lies between the two clock reads, and UseManualTime makes the benchmark
        // report that time, so storing the sample is not counted.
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
    // The whole frame is shared out, the battle scene included, so a kind run with few enemies
    // carries more of the fixed cost per enemy.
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
