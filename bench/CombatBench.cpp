// Rifle shots into the weapon range (the whole hit chain: ray, damageable, shot-through, impact, channels,
// tracer), and one gas and one fire tick of area damage around the range's dummy.
#include <benchmark/benchmark.h>

#include "bench/BattleScene.h"
#include "combat/damage/SphericalDamageTool.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/core/Scene.h"

namespace {
void OpenRange() {
    Log::SetConsoleEnabled(false);
    PreferenceStore::OpenInMemory();
    Engine::Init({});
    SceneManager::LoadScene("WeaponRange");
    Engine::RunFrames(2);
}

void BM_RifleShotsIntoRange(benchmark::State& state) {
    OpenRange();
    auto* rifle = FindObjectOfType<Weapon_Rifle>();
    rifle->Accuracy = 0.9f;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) rifle->Shoot();
        state.PauseTiming();
        Engine::RunFrames(1);  // tracers and impacts go at the end of the frame
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);  // shots; Time is per 1,000 shots
    Engine::Shutdown();
}
BENCHMARK(BM_RifleShotsIntoRange)->Unit(benchmark::kMillisecond);

void BM_GasTick(benchmark::State& state) {
    OpenRange();
    const Vector3 at{0, 1, 14};
    for (auto _ : state) SphericalDamageTool::Cast(at, 2, 10, DamageTypes::Gas, nullptr);
    Engine::Shutdown();
}
BENCHMARK(BM_GasTick)->Unit(benchmark::kMicrosecond);

void BM_FireTick(benchmark::State& state) {
    OpenRange();
    const Vector3 at{0, 1, 14};
    for (auto _ : state) SphericalDamageTool::Burn(at, 2.5f, 10, nullptr);
    Engine::Shutdown();
}
BENCHMARK(BM_FireTick)->Unit(benchmark::kMicrosecond);

// The same ticks in the middle of the 50-soldier battle: a cloud among soldiers in cover, where many ragdoll
// parts sit in reach and some are hidden behind others (the fan's worst case). The damage is nil, so the
// soldiers live on through the repetitions.
void AmongSoldiers(benchmark::State& state, bool fire) {
    bench::StartBattle(50, false);
    const Vector3 at{1.5f, 1, 11.5f};  // between the two middle soldiers of the first row
    for (auto _ : state) {
        if (fire) SphericalDamageTool::Burn(at, 2.5f, 0, nullptr);
        else SphericalDamageTool::Cast(at, 2, 0, DamageTypes::Gas, nullptr);
    }
    Engine::Shutdown();
}
void BM_GasTickAmongSoldiers(benchmark::State& state) { AmongSoldiers(state, false); }
BENCHMARK(BM_GasTickAmongSoldiers)->Unit(benchmark::kMicrosecond);
void BM_FireTickAmongSoldiers(benchmark::State& state) { AmongSoldiers(state, true); }
BENCHMARK(BM_FireTickAmongSoldiers)->Unit(benchmark::kMicrosecond);
}  // namespace
