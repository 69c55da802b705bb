// 50 soldiers standing in cover, leaning out and back on a cycle: the rig's cost per soldier per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "characters/Humanoid.h"
#include "characters/HumanoidInput.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/store/Preferences.h"
#include "platform/core/Scene.h"

// Each soldier gets its own cover point and is teleported there, so no walking is measured. The
// floor is baked before any soldier exists.
static void BM_SoldiersLeaningInCover(benchmark::State& state) {
    const int count = 50;
    Log::SetConsoleEnabled(false);
    PreferenceStore::OpenInMemory();
    Engine::Init({});
    NavMesh::BakeBoxes({NavBox{{0, -0.5f, 0}, {120, 1, 120}}});
    std::vector<Humanoid*> soldiers;
    for (int i = 0; i < count; ++i) {
        auto* p = SceneObject::Create("cover");
        // Rows of ten, 4 apart: x runs from -18 to 18 and z from -8 to 8.
        p->transform()->SetPosition({(i % 10) * 4.0f - 18, 0, (i / 10) * 4.0f - 8});
        auto* wp = p->AddComponent<WayPoint>();
        p->AddComponent<Shelter>()->Type = Shelter::ShelterType::Stay;
        auto* soldier = Instantiate("Soldier")->GetComponent<Humanoid>();
        soldier->transform()->SetPosition(p->transform()->position());
        soldier->GoTeleport(wp);
        soldiers.push_back(soldier);
    }
    Engine::RunFrames(30);
    int frame = 0;
    for (auto _ : state) {
        // Integer division switches the pose every 60 frames: frames 0 to 59 lean out, 60 to 119
        // go back.
        bool out = (frame++ / 60) % 2 == 0;
        for (Humanoid* s : soldiers) s->Input->LookOut = out;
        Engine::Step();
    }
    // The inverted rate would be in seconds; scaling the count by 1e-6 turns it into microseconds.
    state.counters["us_per_soldier_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Shutdown();
}
BENCHMARK(BM_SoldiersLeaningInCover)->Unit(benchmark::kMicrosecond);
