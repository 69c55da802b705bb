// The player in cover against N enemy soldiers in cover shooting at it: physics, navigation, animators,
// brains and bullets together. Median and 99th-percentile microseconds per frame, the median per soldier,
// and user-space instructions per frame (from the CPU's counter, when the kernel lets us read it), which
// a busy machine does not blur.
#include <benchmark/benchmark.h>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

#include "actors/enemies/QuadrocopterBot.h"
#include "actors/enemies/QuadrocopterCombatPoint.h"
#include "actors/vehicles/HelicopterMover.h"
#include "bench/BattleScene.h"
#include "platform/animation/Spline.h"
#include "combat/damage/RagdollDeath.h"

namespace {
// A counter of this thread's user-space instructions; -1 when perf events are not available.
int OpenInstructionCounter() {
    perf_event_attr attr{};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof attr;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.disabled = 0;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    return static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

uint64_t ReadCounter(int fd) {
    uint64_t v = 0;
    if (fd < 0 || read(fd, &v, sizeof v) != sizeof v) return 0;
    return v;
}
}  // namespace

static void BM_Battle(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    bench::StartBattle(enemies);

    int inCover = 0;
    for (auto* bot : FindObjectsOfType<SimpleBot>())
        if (bot->Controlled && bot->Controlled->CombatController && bot->Controlled->CombatController->IsEntered) ++inCover;

    const int counter = OpenInstructionCounter();
    std::vector<double> frames, instructions;
    frames.reserve(bench::MeasuredFrames);
    instructions.reserve(bench::MeasuredFrames);
    for (auto _ : state) {
        uint64_t i0 = ReadCounter(counter);
        auto t0 = std::chrono::steady_clock::now();
        Engine::Step();
        auto t1 = std::chrono::steady_clock::now();
        uint64_t i1 = ReadCounter(counter);
        double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1e6);
        instructions.push_back(static_cast<double>(i1 - i0));
    }
    if (counter >= 0) close(counter);
    const double median = bench::Percentile(frames, 0.5);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = bench::Percentile(frames, 0.99);
    state.counters["us_per_soldier"] = median / enemies;
    if (counter >= 0) {
        const double ins = bench::Percentile(instructions, 0.5);
        state.counters["instructions_per_frame"] = ins;
        state.counters["instructions_per_soldier"] = ins / enemies;
    }
    state.counters["enemies_in_cover"] = inCover;
    // Soldiers fall to each other's fire too: their ragdolls are part of the cost.
    int down = 0;
    for (auto* r : FindObjectsOfType<RagdollDeath>()) down += r->IsDead() ? 1 : 0;
    state.counters["ragdolls_down"] = down;
    Engine::Shutdown();
}
BENCHMARK(BM_Battle)->Arg(10)->Arg(50)->Arg(200)->UseManualTime()->Iterations(bench::MeasuredFrames)->Unit(benchmark::kMicrosecond);

// The cost of each enemy kind: one kind at a time (0 soldiers, 1 drones, 2 turrets, 3 helicopters) in a
// fixed number, then a mixed scene of all four. The per-enemy counter divides the median frame by the count.
namespace {
enum Kind { Soldiers = 0, Drones = 1, Turrets = 2, Helicopters = 3, Mixed = 4 };

// Drones at their combat points (on a short approach path each), turrets sweeping, helicopters hovering and
// firing, in rows north of the player.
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

int BuildKind(int kind, int count) {
    bench::BuildBattle(kind == Soldiers ? count : kind == Mixed ? count / 2 : 0);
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
    Engine::RunFrames(bench::SettleFrames);
    std::vector<double> frames;
    frames.reserve(bench::MeasuredFrames);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Engine::Step();
        auto t1 = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1e6);
    }
    const double median = bench::Percentile(frames, 0.5);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = bench::Percentile(frames, 0.99);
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
    ->Iterations(bench::MeasuredFrames)
    ->Unit(benchmark::kMicrosecond);
