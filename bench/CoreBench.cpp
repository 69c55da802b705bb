// Hot paths of the engine core, per item: Update dispatch, routine resume, Ref resolution, a rig's poses.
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

// A soldier's rig as the animator and its aim and hand solvers use it each frame: a turn high in the spine,
// reads of both hands' chains, the spine turned again, then the hands placed and a finger read. Two hundred
// rigs, so that their transforms do not all stay in the cache between frames.
void BM_RigPoses(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    struct Rig {
        Transform *spine, *hands[2], *finger;
    };
    std::vector<Rig> rigs;
    for (int r = 0; r < 200; ++r) {
        auto* root = SceneObject::Create("soldier")->transform();
        auto* hips = SceneObject::Create("hips", root)->transform();
        for (int leg = 0; leg < 2; ++leg) {
            auto* thigh = SceneObject::Create("thigh", hips)->transform();
            SceneObject::Create("foot", SceneObject::Create("shin", thigh)->transform());
        }
        Rig rig{};
        rig.spine = SceneObject::Create("spine", hips)->transform();
        auto* chest = SceneObject::Create("chest", rig.spine)->transform();
        SceneObject::Create("head", chest);
        for (int side = 0; side < 2; ++side) {
            auto* arm = SceneObject::Create("upper_arm", chest)->transform();
            arm->SetLocalPosition({side ? -0.2f : 0.2f, 0, 0});
            auto* hand = SceneObject::Create("hand", SceneObject::Create("forearm", arm)->transform())->transform();
            hand->SetLocalPosition({0, -0.25f, 0});
            rig.hands[side] = hand;
            for (int f = 0; f < 5; ++f) {
                auto* bone = hand;
                for (int k = 0; k < 3; ++k) bone = SceneObject::Create("finger", bone)->transform();
                if (f == 1 && side == 0) rig.finger = bone;
            }
            for (int k = 0; k < 4; ++k) SceneObject::Create("point", hand);
        }
        rigs.push_back(rig);
    }
    float angle = 0;
    for (auto _ : state) {
        angle += 1;
        for (const Rig& rig : rigs) {
            rig.spine->SetLocalRotation(Quaternion::Euler(0, angle, 0));
            benchmark::DoNotOptimize(rig.hands[0]->position());
            benchmark::DoNotOptimize(rig.hands[1]->position());
            rig.spine->SetLocalRotation(Quaternion::Euler(angle, angle, 0));
            for (Transform* hand : rig.hands) hand->SetPositionAndRotation(hand->position(), hand->rotation());
            benchmark::DoNotOptimize(rig.finger->position());
        }
    }
    state.counters["ns_per_rig"] = benchmark::Counter(static_cast<double>(rigs.size()) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Shutdown();
}
BENCHMARK(BM_RigPoses)->Unit(benchmark::kMicrosecond);
}  // namespace
