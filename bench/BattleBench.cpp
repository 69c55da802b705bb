// The player in cover against N enemy soldiers in cover shooting at it: physics, navigation, animators,
// brains and bullets together. Median and 99th-percentile microseconds per frame, the median per soldier,
// and user-space instructions per frame, median and 99th percentile (from the CPU's counter, when the kernel
// lets us read it), which a busy machine does not blur. Where there is no counter (a virtual machine without
// one), tools/battle-instructions runs this under callgrind: the measured frames are bracketed so that
// callgrind's dump holds exactly their instructions.
#include <benchmark/benchmark.h>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "bench/BattleScene.h"
#include "platform/core/Os.h"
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

// Ragdoll parts the solver still moves: one at rest should be asleep, or the dead cost more than the living.
int RagdollPartsAwake() {
    int awake = 0;
    for (auto* r : FindObjectsOfType<RagdollDeath>())
        for (auto& part : r->RagdollParts)
            if (Rigidbody* rb = part.Get()) awake += !rb->isKinematic() && !rb->IsSleeping() ? 1 : 0;
    return awake;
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
    char dumpName[64];
    std::snprintf(dumpName, sizeof dumpName, "battle %d soldiers, %d frames", enemies, bench::MeasuredFrames);
    CALLGRIND_ZERO_STATS;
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
    CALLGRIND_DUMP_STATS_AT(dumpName);
    if (counter >= 0) close(counter);
    const double median = bench::Percentile(frames, 0.5);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = bench::Percentile(frames, 0.99);
    state.counters["us_per_soldier"] = median / enemies;
    if (counter >= 0) {
        const double ins = bench::Percentile(instructions, 0.5);
        const double ins99 = bench::Percentile(instructions, 0.99);
        state.counters["instructions_per_frame"] = ins;
        state.counters["instructions_per_soldier"] = ins / enemies;
        // The heaviest frames by the work they do, whatever the machine's load did to their time: the 99th
        // percentile of instructions, and what it costs at the median frame's rate.
        state.counters["instructions_p99"] = ins99;
        state.counters["p99_us_at_median_rate"] = ins > 0 ? median * ins99 / ins : 0;
    }
    state.counters["enemies_in_cover"] = inCover;
    // The terraces keep every soldier out of the others' line of fire, so all N should still stand: a soldier
    // down (a ragdoll to settle) makes the frame dearer per soldier, and these tell whether that happened.
    int alive = 0, down = 0;
    for (auto* bot : FindObjectsOfType<SimpleBot>()) alive += bot->IsAlive() ? 1 : 0;
    for (auto* r : FindObjectsOfType<RagdollDeath>()) down += r->IsDead() ? 1 : 0;
    state.counters["soldiers_alive"] = alive;
    state.counters["ragdolls_down"] = down;
    state.counters["ragdoll_parts_awake"] = RagdollPartsAwake();
    // Whether the soldiers live on large pages (the machine's kernel may offer none).
    const auto bots = FindObjectsOfType<SimpleBot>();
    state.counters["on_large_pages"] = !bots.empty() && Os::OnLargePages(bots.back()) ? 1 : 0;
    Engine::Shutdown();
}
BENCHMARK(BM_Battle)->Arg(10)->Arg(50)->Arg(200)->UseManualTime()->Iterations(bench::MeasuredFrames)->Unit(benchmark::kMicrosecond);
