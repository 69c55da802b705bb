// Scene changes to the first frame of the new scene: from the menu into a level and from a level back to the
// menu, milliseconds for the frame that builds the scene plus its first frame. The levels load their stored
// navigation mesh (content/navmeshes, tools/bake-navmeshes); the "Baking" case gives them an empty store, so
// every load bakes as it would for a level whose geometry changed since the last stored bake.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/core/Scene.h"
#include "platform/navigation/Navigation.h"
#include "platform/store/Preferences.h"

namespace {
// Steps until the named scene is active and has run one frame; the wall time of those steps.
double ChangeTo(const std::string& scene) {
    auto t0 = std::chrono::steady_clock::now();
    SceneManager::LoadScene(scene);
    for (int i = 0; i < 10; ++i) {
        Engine::Step();
        Scene* active = SceneManager::GetActiveScene();
        if (active && active->name == scene) break;
    }
    Engine::Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Run(benchmark::State& state, const std::string& level, bool stored) {
    Log::SetConsoleEnabled(false);
    PreferenceStore::OpenInMemory();
    Engine::Init({});
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "ridgeline-no-bakes";
    if (!stored) NavMesh::SetBakeStore(empty.string());
    ChangeTo("MainMenu");
    double worst = 0;
    for (auto _ : state) {
        NavMesh::ForgetBakes();  // each load as the first of the process
        double toLevel = ChangeTo(level);
        double toMenu = ChangeTo("MainMenu");
        state.SetIterationTime(toLevel);
        worst = std::max(worst, toMenu);
    }
    state.counters["menu_ms_worst"] = worst * 1e3;
    NavMesh::SetBakeStore({});
    Engine::Shutdown();
}
}  // namespace

static void BM_MenuToLevel(benchmark::State& state) { Run(state, "Level_1_1", true); }
BENCHMARK(BM_MenuToLevel)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

static void BM_MenuToLevelBaking(benchmark::State& state) { Run(state, "Level_1_1", false); }
BENCHMARK(BM_MenuToLevelBaking)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Every registered scene from the menu and back, as a player's first visit: one counter per scene (ms to
// its first frame) and the worst of them, so a scene that bakes, parses or builds too much at load shows.
static void BM_EverySceneChange(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    PreferenceStore::OpenInMemory();
    Engine::Init({});
    ChangeTo("MainMenu");
    std::map<std::string, double> worst;
    for (auto _ : state) {
        double total = 0;
        for (const std::string& name : SceneRegistry::Names()) {
            if (name == "MainMenu") continue;
            NavMesh::ForgetBakes();
            const double toScene = ChangeTo(name);
            NavMesh::ForgetBakes();
            const double toMenu = ChangeTo("MainMenu");
            worst[name] = std::max(worst[name], toScene * 1e3);
            worst["MainMenu"] = std::max(worst["MainMenu"], toMenu * 1e3);
            total += toScene + toMenu;
        }
        state.SetIterationTime(total);
    }
    double all = 0;
    for (const auto& [name, ms] : worst) {
        state.counters[name] = ms;
        all = std::max(all, ms);
    }
    state.counters["worst_ms"] = all;
    Engine::Shutdown();
}
BENCHMARK(BM_EverySceneChange)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
