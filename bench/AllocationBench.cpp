// Heap allocations per frame in the steady state of a level and of the 50-soldier battle, and per routine
// start. Every malloc family call of the process is counted (operator new, coroutine frames, Bullet and
// Recast all end there).
// RIDGELINE_ALLOC_FRAMES=N measures N frames instead of 300. With RIDGELINE_ALLOC_SITES=1 (or a number of stacks)
// the frames that allocated and the busiest call stacks of the measured frames are printed (addresses for
// addr2line -f -C -e <this binary>); RIDGELINE_ALLOC_FRAME=K keeps the stacks of frame K only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BattleScene.h"
#include "platform/core/Routine.h"
#define RIDGELINE_COUNT_EVERY_MALLOC
#include "tests/support/AllocationCounter.h"

namespace {
void PrintSites(const char* what, int frames) {
    // RIDGELINE_ALLOC_SITES=N prints the N busiest (1 means the default 40).
    if (const char* most = std::getenv("RIDGELINE_ALLOC_SITES"))
        AllocationCounter::PrintSites(what, frames, std::max(std::atoi(most), 40));
}

// Frames measured: 300, or RIDGELINE_ALLOC_FRAMES (a longer look finds what a fight does only now and then).
int FramesMeasured() {
    const char* frames = std::getenv("RIDGELINE_ALLOC_FRAMES");
    return frames && std::atoi(frames) > 0 ? std::atoi(frames) : 300;
}

// Allocations of each of `frames` frames; reports the median, the worst and the mean.
void Measure(benchmark::State& state, int frames) {
    std::vector<unsigned long long> perFrame;
    perFrame.reserve(static_cast<size_t>(frames));
    const bool sites = std::getenv("RIDGELINE_ALLOC_SITES") != nullptr;
    // RIDGELINE_ALLOC_FRAME=K keeps the stacks of measured frame K alone.
    const char* only = std::getenv("RIDGELINE_ALLOC_FRAME");
    const int onlyFrame = only ? std::atoi(only) : -1;
    AllocationCounter::TraceSites(sites && onlyFrame < 0);
    double seconds = 0;
    for (auto _ : state) {
        perFrame.clear();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            if (sites && onlyFrame >= 0) AllocationCounter::TraceSites(i == onlyFrame);
            AllocationCounter::Scope counting;
            Engine::Step();
            perFrame.push_back(counting.Allocations());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    AllocationCounter::TraceSites(false);
    if (std::getenv("RIDGELINE_ALLOC_SITES")) {
        // Which frames allocated: a one-off (a first use) reads differently from a cycle.
        std::fprintf(stderr, "== frames that allocated (frame: allocations)\n");
        int shown = 0;
        for (size_t i = 0; i < perFrame.size() && shown < 40; ++i)
            if (perFrame[i]) {
                std::fprintf(stderr, "%zu: %llu\n", i, perFrame[i]);
                ++shown;
            }
    }
    unsigned long long total = 0;
    for (auto n : perFrame) total += n;
    std::vector<unsigned long long> sorted = perFrame;
    std::sort(sorted.begin(), sorted.end());
    state.counters["allocs_per_frame_median"] = static_cast<double>(sorted[sorted.size() / 2]);
    state.counters["allocs_per_frame_max"] = static_cast<double>(sorted.back());
    state.counters["allocs_per_frame_mean"] = static_cast<double>(total) / static_cast<double>(perFrame.size());
    // The frame's time, the counter's hook included (it counts only, so it costs little).
    state.counters["frame_ms_mean"] = seconds * 1000 / static_cast<double>(perFrame.size());
}
}  // namespace

// A level after its soldiers have taken cover and the fight has settled into its cycles (and the menu,
// idle on its map).
static void LevelFrames(benchmark::State& state, const char* scene) {
    Log::SetConsoleEnabled(false);
    PreferenceStore::OpenInMemory();
    Engine::Init({});
    Random::InitState(11);
    SceneManager::LoadScene(scene);
    Engine::RunFrames(600);
    Measure(state, FramesMeasured());
    PrintSites(scene, FramesMeasured());
    Engine::Shutdown();
}
static void BM_LevelFrameAllocations(benchmark::State& state) { LevelFrames(state, "Level_1_1"); }
BENCHMARK(BM_LevelFrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFrames, Level_1_2, "Level_1_2")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFrames, Level_1_3, "Level_1_3")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFrames, Level_2_1, "Level_2_1")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFrames, Level_2_2, "Level_2_2")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFrames, Level_2_3, "Level_2_3")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFrames, Level_3_1, "Level_3_1")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFrames, Level_3_2, "Level_3_2")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFrames, Level_3_3, "Level_3_3")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFrames, Level_3_4, "Level_3_4")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFrames, MainMenu, "MainMenu")->Iterations(1)->Unit(benchmark::kMillisecond);

// The battle of one player against 50 soldiers, fighting from cover.
static void BM_BattleFrameAllocations(benchmark::State& state) {
    bench::StartBattle(static_cast<int>(state.range(0)));
    Measure(state, FramesMeasured());
    PrintSites("battle", FramesMeasured());
    Engine::Shutdown();
}
BENCHMARK(BM_BattleFrameAllocations)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {
class Starter : public SceneComponent {
public:
    int ends = 0;
    Routine Once() {
        co_await Wait::NextFrame();
        ++ends;
    }
    Routine Parent() {
        co_await Once();
        ++ends;
    }
};
}  // namespace

// Routines started, run to their end and collected, frame after frame (plain ones and ones awaiting a child):
// once their frames are pooled, a start allocates nothing. The time is a routine's whole life: started (its
// first segment runs), resumed on the next frame, collected.
static void BM_RoutineStart(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    auto* starter = SceneObject::Create("Starter")->AddComponent<Starter>();
    constexpr int kStarts = 1000;
    auto frame = [&] {
        for (int i = 0; i < kStarts; ++i) starter->StartRoutine(i % 4 ? starter->Once() : starter->Parent());
        Engine::Step();
        Engine::Step();
    };
    frame();  // fills the pool
    unsigned long long allocations = 0, starts = 0;
    for (auto _ : state) {
        AllocationCounter::Scope counting;
        frame();
        allocations += counting.Allocations();
        starts += kStarts;
    }
    state.counters["allocs_per_start"] = static_cast<double>(allocations) / static_cast<double>(starts);
    state.counters["ns_per_start"] =
        benchmark::Counter(static_cast<double>(starts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pooled_frames"] = static_cast<double>(RoutineScheduler::PooledFrames());
    Engine::Shutdown();
}
BENCHMARK(BM_RoutineStart)->Unit(benchmark::kMicrosecond);
