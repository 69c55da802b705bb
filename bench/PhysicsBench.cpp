/*
 * Times ray casts and body updates against one shared level of static colliders. Each case calls
 * Start and then BuildLevel, since the engine must be running before objects are created, and
 * shuts the engine down at the end. The two ray cases cast once before timing, and the kinematic
 * case steps once, so work done only on first use stays out of the loop.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace {

// A level of 500 static colliders: a floor and a 20 x 25 field of crates, walls and posts.
void BuildLevel() {
    auto* floor = SceneObject::Create("floor")->AddComponent<BoxCollider>();
    floor->size = {200, 1, 200};
    floor->transform()->SetPosition({0, -0.5f, 0});
    for (int i = 0; i < 499; ++i) {
        auto* o = SceneObject::Create("prop");
        // Props stand 4 apart: x runs from -40 to 36 over 20 columns and z from -50 to 46 over 25
        // rows.
        o->transform()->SetPosition({(i % 20) * 4.0f - 40, 1, (i / 20) * 4.0f - 50});
        o->transform()->SetEulerAngles({0, i * 17.0f, 0});
        // The shapes take turns by index: 167 spheres, 166 capsules and 166 boxes, which with the
        // floor make 500 colliders.
        if (i % 3 == 0) o->AddComponent<SphereCollider>()->radius = 0.8f;
        else if (i % 3 == 1) o->AddComponent<CapsuleCollider>()->radius = 0.4f;
        else o->AddComponent<BoxCollider>()->size = {2, 2, 0.5f};
    }
}

void Start() {
    Log::SetConsoleEnabled(false);
    EngineConfig config;
    config.fixedFrameDelta = 0.02f;  // one physics step per frame
    Engine::Init(config);
}

}  // namespace

// 1,000 shots across the level.
static void BM_RaysAgainstLevel(benchmark::State& state) {
    Start();
    BuildLevel();
    Random::InitState(7);
    std::vector<Vector3> origins, dirs;
    for (int i = 0; i < 1000; ++i) {
        origins.push_back({Random::Range(-40.0f, 40.0f), 1.5f, Random::Range(-50.0f, 50.0f)});
        Vector3 d = Random::onUnitSphere();
        // Flattening y keeps most shots near the horizontal. A direction of (0, 0.8, 0.6), about
        // 53 degrees up, becomes (0, 0.16, 0.6), about 15 degrees; it must then be normalized
        // again.
        d.y *= 0.2f;
        dirs.push_back(d.normalized());
    }
    RaycastHit hit;
    Physics::Raycast(origins[0], dirs[0], hit);
    int hits = 0;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) hits += Physics::Raycast(origins[i], dirs[i], hit) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
    state.counters["per_ray"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate |
                                                                             benchmark::Counter::kInvert);
    Engine::Shutdown();
}
BENCHMARK(BM_RaysAgainstLevel)->Unit(benchmark::kMillisecond);

// One gas-area tick: a 71 x 71 fan of rays of the area's radius from its centre.
static void BM_GasAreaTick(benchmark::State& state) {
    Start();
    BuildLevel();
    const Vector3 centre{0, 1, 0};
    const float radius = 6;
    std::vector<Vector3> dirs;
    for (int i = 0; i < 71; ++i)
        for (int j = 0; j < 71; ++j) {
            // Yaw divides by 71 so the last step, about 355 degrees, does not repeat 0. Pitch
            // divides by 70 so that both -90 and 90 are included.
            float yaw = i * 360.0f / 71, pitch = -90 + j * 180.0f / 70;
            dirs.push_back(Quaternion::Euler(pitch, yaw, 0) * Vector3::forward());
        }
    RaycastHit hit;
    Physics::Raycast(centre, dirs[0], hit, radius);
    int hits = 0;
    for (auto _ : state)
        for (const Vector3& d : dirs) hits += Physics::Raycast(centre, d, hit, radius) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
    state.counters["per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * dirs.size(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Shutdown();
}
BENCHMARK(BM_GasAreaTick)->Unit(benchmark::kMillisecond);

// 100 kinematic ragdoll parts moved by their transforms every step, in the level.
static void BM_KinematicSyncStep(benchmark::State& state) {
    Start();
    BuildLevel();
    std::vector<Transform*> parts;
    for (int i = 0; i < 100; ++i) {
        auto* o = SceneObject::Create("part");
        // The offsets of -38 and -48 put each part midway between the props' columns and rows.
        o->transform()->SetPosition({(i % 10) * 4.0f - 38, 1, (i / 10) * 4.0f - 48});
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        o->AddComponent<CapsuleCollider>()->radius = 0.1f;
        parts.push_back(o->transform());
    }
    Engine::Step();
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        // Each part has its own phase, so they do not move in unison. The steps add up to a swing
        // of about 0.5 either way (0.01 / 0.02), so parts stay near their starting places.
        for (size_t i = 0; i < parts.size(); ++i)
            parts[i]->SetLocalPosition(parts[i]->localPosition() + Vector3(std::sin(t + i) * 0.01f, 0, 0));
        Engine::Step();
    }
    // Counts steps, not parts, so the figure covers all 100 parts together.
    state.counters["per_step"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Shutdown();
}
BENCHMARK(BM_KinematicSyncStep)->Unit(benchmark::kMicrosecond);
