// Heap allocations per frame in the steady state of a level and of the 50-soldier battle. Every malloc
// family call of the process is counted (operator new, coroutine frames, Bullet and Recast all end there).
// With RIDGELINE_ALLOC_SITES=1 the busiest call stacks of the measured frames are printed (addresses for
// addr2line -f -C -e <this binary>).
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/BattleScene.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* __libc_memalign(size_t, size_t);
extern "C" void __libc_free(void*);

namespace {
unsigned long long g_allocations = 0;
bool g_traceSites = false;
thread_local bool t_inHook = false;

constexpr int kDepth = 10;
struct Site {
    void* frames[kDepth];
    int depth;
    unsigned long long count;
};
constexpr int kMaxSites = 512;
Site g_sites[kMaxSites];
int g_siteCount = 0;

void Note() {
    ++g_allocations;
    if (!g_traceSites || t_inHook) return;
    t_inHook = true;
    void* frames[kDepth + 2];
    int n = backtrace(frames, kDepth + 2) - 2;
    if (n > 0) {
        void** f = frames + 2;
        int i = 0;
        for (; i < g_siteCount; ++i)
            if (g_sites[i].depth == n && std::memcmp(g_sites[i].frames, f, sizeof(void*) * static_cast<size_t>(n)) == 0)
                break;
        if (i < g_siteCount) ++g_sites[i].count;
        else if (g_siteCount < kMaxSites) {
            std::memcpy(g_sites[i].frames, f, sizeof(void*) * static_cast<size_t>(n));
            g_sites[i].depth = n;
            g_sites[i].count = 1;
            ++g_siteCount;
        }
    }
    t_inHook = false;
}

void PrintSites(const char* what, int frames) {
    if (!std::getenv("RIDGELINE_ALLOC_SITES")) return;
    std::sort(g_sites, g_sites + g_siteCount, [](const Site& a, const Site& b) { return a.count > b.count; });
    std::fprintf(stderr, "== allocation sites: %s (%d frames)\n", what, frames);
    for (int i = 0; i < std::min(g_siteCount, 40); ++i) {
        std::fprintf(stderr, "-- %llu\n", g_sites[i].count);
        backtrace_symbols_fd(g_sites[i].frames, g_sites[i].depth, 2);
    }
    g_siteCount = 0;
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
    Note();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    Note();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    Note();
    return __libc_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) {
    Note();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    Note();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    Note();
    void* p = __libc_memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

namespace {
// Allocations of each of `frames` frames; reports the median, the worst and the mean.
void Measure(benchmark::State& state, int frames) {
    std::vector<unsigned long long> perFrame;
    perFrame.reserve(static_cast<size_t>(frames));
    void* warm[4];
    backtrace(warm, 4);  // loads the unwinder before counting
    g_traceSites = std::getenv("RIDGELINE_ALLOC_SITES") != nullptr;
    for (auto _ : state) {
        perFrame.clear();
        for (int i = 0; i < frames; ++i) {
            unsigned long long before = g_allocations;
            Engine::Step();
            perFrame.push_back(g_allocations - before);
        }
    }
    g_traceSites = false;
    unsigned long long total = 0;
    for (auto n : perFrame) total += n;
    std::vector<unsigned long long> sorted = perFrame;
    std::sort(sorted.begin(), sorted.end());
    state.counters["allocs_per_frame_median"] = static_cast<double>(sorted[sorted.size() / 2]);
    state.counters["allocs_per_frame_max"] = static_cast<double>(sorted.back());
    state.counters["allocs_per_frame_mean"] = static_cast<double>(total) / static_cast<double>(perFrame.size());
}
}  // namespace

// The first level after its soldiers have taken cover and the fight has settled into its cycles.
static void BM_LevelFrameAllocations(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    PreferenceStore::OpenInMemory();
    Engine::Init({});
    Random::InitState(11);
    SceneManager::LoadScene("Level_1_1");
    Engine::RunFrames(600);
    Measure(state, 300);
    PrintSites("level", 300);
    Engine::Shutdown();
}
BENCHMARK(BM_LevelFrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

// The battle of one player against 50 soldiers, fighting from cover.
static void BM_BattleFrameAllocations(benchmark::State& state) {
    bench::StartBattle(static_cast<int>(state.range(0)));
    Measure(state, 300);
    PrintSites("battle", 300);
    Engine::Shutdown();
}
BENCHMARK(BM_BattleFrameAllocations)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);
