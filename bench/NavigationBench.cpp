/*
 * Measures the navigation mesh from two sides: agents walking on it frame by frame, and the cost
 * of obtaining it. The agent case bakes a floor with obstacles, spreads agents over it and gives
 * them new destinations as they arrive. The two bake cases call BakeBoxes on the same bare floor
 * and differ in whether earlier bakes are forgotten before each call.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"

// 100 agents crossing a 100 m square floor with a few obstacles; each picks a new random
// destination on arrival. Reports microseconds per agent per frame.
static void BM_NavAgents(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    // The floor is 1 thick and centred at y = -0.5, so its top lies at y = 0, the height at which
    // agents and destinations are placed.
    std::vector<NavBox> boxes{{{0, -0.5f, 0}, {100, 1, 100}, Quaternion::identity()}};
    // Centres stay within 40 of the middle, so a 4 x 4 obstacle at any yaw reaches at most about
    // 42.8, inside the floor's edge at 50.
    for (int i = 0; i < 12; ++i)
        boxes.push_back({{Random::Range(-40.0f, 40.0f), 1, Random::Range(-40.0f, 40.0f)}, {4, 2, 4},
                         Quaternion::Euler(0, Random::Range(0.0f, 90.0f), 0)});
    if (!NavMesh::BakeBoxes(boxes)) {
        state.SkipWithError("bake failed");
        return;
    }
    std::vector<NavAgent*> list;
    for (int i = 0; i < agents; ++i) {
        auto* o = SceneObject::Create("agent");
        o->transform()->SetPosition({Random::Range(-45.0f, 45.0f), 0, Random::Range(-45.0f, 45.0f)});
        auto* a = o->AddComponent<NavAgent>();
        a->speed = 4;
        list.push_back(a);
    }
    auto pick = [] { return Vector3(Random::Range(-45.0f, 45.0f), 0, Random::Range(-45.0f, 45.0f)); };
    for (NavAgent* a : list) a->SetDestination(pick());
    Engine::RunFrames(5);
    for (auto _ : state) {
        // The arrival check and the new destination are inside the timed loop, so the cost of
        // SetDestination counts towards the frame.
        for (NavAgent* a : list)
            if (a->remainingDistance() < 0.001f) a->SetDestination(pick());
        Engine::Step();
    }
    state.counters["us_per_agent_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * agents,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    Engine::Shutdown();
}
BENCHMARK(BM_NavAgents)->Arg(100)->Unit(benchmark::kMicrosecond);

// The bake itself (nothing kept from an earlier one), then loading the kept bake of the same floor.
static void BM_NavBake100m(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    NavMesh::SetBakeStore((std::filesystem::temp_directory_path() / "ridgeline-no-bakes").string());
    for (auto _ : state) {
        NavMesh::ForgetBakes();
        NavMesh::BakeBoxes({{{0, -0.5f, 0}, {100, 1, 100}, Quaternion::identity()}});
    }
    Engine::Shutdown();
}
BENCHMARK(BM_NavBake100m)->Unit(benchmark::kMillisecond);

static void BM_NavKeptBake100m(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    // This first bake is untimed. The loop passes identical boxes and never calls ForgetBakes, so
    // it measures the repeated request.
    NavMesh::BakeBoxes({{{0, -0.5f, 0}, {100, 1, 100}, Quaternion::identity()}});
    for (auto _ : state) NavMesh::BakeBoxes({{{0, -0.5f, 0}, {100, 1, 100}, Quaternion::identity()}});
    Engine::Shutdown();
}
BENCHMARK(BM_NavKeptBake100m)->Unit(benchmark::kMillisecond);
