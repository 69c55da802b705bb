// Hot paths of the engine core, per item: Update dispatch, routine resume, Ref resolution.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace {
class Counter : public SceneComponent {
public:
    int n = 0;
    void Update() override { ++n; }
};
class Waiter : public SceneComponent {
public:
    int n = 0;
    Routine Loop() {
        for (;;) {
            ++n;
            co_await Wait::NextFrame();
        }
    }
};

void BM_UpdateDispatch(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    const int count = 10000;
    for (int i = 0; i < count; ++i) SceneObject::Create("c")->AddComponent<Counter>();
    Engine::Step();
    for (auto _ : state) Engine::Step();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Shutdown();
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

// The yardstick for the dispatch: the same components' Update called through a plain contiguous list.
void BM_RawVirtualCall(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    const int count = 10000;
    std::vector<SceneComponent*> list;
    for (int i = 0; i < count; ++i) list.push_back(SceneObject::Create("c")->AddComponent<Counter>());
    for (auto _ : state) {
        for (SceneComponent* c : list) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Shutdown();
}
BENCHMARK(BM_RawVirtualCall)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    const int count = 10000;
    for (int i = 0; i < count; ++i) {
        auto* w = SceneObject::Create("w")->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    Engine::Step();
    for (auto _ : state) Engine::Step();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Shutdown();
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

template <int N>
class Part : public SceneComponent {};
class Absent : public SceneComponent {};

// A lookup by type on objects carrying a dozen component classes, for a type none of them is (the case that
// reads every component): each answer should come from the remembered casts, not the library's cast.
void BM_ComponentLookup(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 100; ++i) {
        auto* o = SceneObject::Create("o");
        [&]<int... K>(std::integer_sequence<int, K...>) { (o->AddComponent<Part<K>>(), ...); }(std::make_integer_sequence<int, 12>{});
        objects.push_back(o);
    }
    for (auto _ : state)
        for (SceneObject* o : objects) benchmark::DoNotOptimize(o->GetComponent<Absent>());
    const double casts = 13.0 * double(objects.size());  // the transform and twelve parts per object
    state.counters["ns_per_component"] =
        benchmark::Counter(casts * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Shutdown();
}
BENCHMARK(BM_ComponentLookup)->Unit(benchmark::kMicrosecond);

void BM_RefResolution(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    auto* o = SceneObject::Create("target");
    Ref<SceneObject> ref(o);
    for (auto _ : state) benchmark::DoNotOptimize(ref.Get());
    state.SetItemsProcessed(state.iterations());
    Engine::Shutdown();
}
BENCHMARK(BM_RefResolution);
}  // namespace
