// Layout and hit testing of a scrolled list of 200 cells, each an image with two texts; the frame over a
// battle's world-space labels; spawning world canvases.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/Ui.h"

namespace {

RectTransform* BuildList() {
    Screen::SetSize(1080, 1920);
    auto* canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* root = canvasObject->GetComponent<RectTransform>();
    auto* view = RectTransform::Create("View", root->transform());
    view->SetSizeDelta({1000, 1600});
    view->gameObject()->AddComponent<Image>();
    auto* content = RectTransform::Create("Content", view->transform());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 8;
    group->childForceExpandHeight = false;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 200; ++i) {
        auto* cell = RectTransform::Create("Cell", content->transform());
        cell->gameObject()->AddComponent<Image>();
        cell->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(120);
        for (int k = 0; k < 2; ++k) {
            auto* label = RectTransform::Create("Label", cell->transform());
            label->SetAnchors({0, 0.5f * float(k)}, {1, 0.5f * float(k + 1)});
            label->SetSizeDelta({-20, 0});
            auto* t = label->gameObject()->AddComponent<Text>();
            t->text = k == 0 ? "等级  12" : "还差 300 弹药";
            t->fontSize = 32;
        }
    }
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    Engine::RunFrames(2);
    scroll->SetVerticalNormalizedPosition(0.5f);
    return root;
}

void BM_UiLayoutRebuild(benchmark::State& state) {
    Engine::Init({});
    Log::SetConsoleEnabled(false);
    RectTransform* root = BuildList();
    for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    Engine::Shutdown();
}
BENCHMARK(BM_UiLayoutRebuild)->Unit(benchmark::kMicrosecond);

// The frame's layout phase over the same list while nothing in it changes (checked, not rebuilt), and while
// one cell's height changes every frame (rebuilt).
void BM_UiFrameLayout(benchmark::State& state) {
    Engine::Init({});
    Log::SetConsoleEnabled(false);
    RectTransform* root = BuildList();
    LayoutElement* cell = root->GetComponentInChildren<LayoutElement>();
    const bool changing = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) {
        if (changing) cell->SetPreferredHeight((++n & 1) ? 121 : 120);
        UiSystem::UpdateCanvases();
    }
    Engine::Shutdown();
}
BENCHMARK(BM_UiFrameLayout)->Arg(0)->Arg(1)->ArgNames({"changing"})->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
    Engine::Init({});
    Log::SetConsoleEnabled(false);
    BuildList();
    float y = 200;
    for (auto _ : state) {
        auto hits = EventSystem::current().RaycastAll({540, y});
        benchmark::DoNotOptimize(hits);
        y = y > 1700 ? 200 : y + 37;
    }
    Engine::Shutdown();
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

// One pointer event through the whole frame's input phase (press or release on a cell).
void BM_UiPointerEvent(benchmark::State& state) {
    Engine::Init({});
    Log::SetConsoleEnabled(false);
    BuildList();
    bool down = false;
    for (auto _ : state) {
        if (down)
            Input::SimulatePointerUp(0, {540, 900});
        else
            Input::SimulatePointerDown(0, {540, 900});
        down = !down;
        Input::BeginFrame();
        EventSystem::current().Process();
    }
    Engine::Shutdown();
}
BENCHMARK(BM_UiPointerEvent)->Unit(benchmark::kMicrosecond);

// A battle's labels: N soldiers, each a small rig carrying two world-space canvases (a health bar and a damage
// label, an image and a text each) among other objects, and whole frames run while none of them changes. The
// frame's UI passes find the root canvases, their scalers and rects, and check each tree; per canvas, that
// should stay the same from 50 soldiers to 400.
void BM_UiWorldLabels(benchmark::State& state) {
    Engine::Init({});
    Log::SetConsoleEnabled(false);
    Screen::SetSize(1080, 1920);
    const int soldiers = static_cast<int>(state.range(0));
    for (int i = 0; i < soldiers; ++i) {
        auto* soldier = SceneObject::Create("Soldier");
        soldier->transform()->SetPosition({float(i % 20), 0, float(i / 20)});
        Transform* bone = soldier->transform();
        for (int d = 0; d < 6; ++d) bone = SceneObject::Create("Bone", bone)->transform();
        for (const char* label : {"HealthBar", "DamageLabel"}) {
            auto* holder = SceneObject::Create(label, soldier->transform());
            holder->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
            RectTransform::Create("Fill", holder->transform())->gameObject()->AddComponent<Image>();
            RectTransform::Create("Text", holder->transform())->gameObject()->AddComponent<Text>()->text = "100";
        }
    }
    Engine::RunFrames(2);
    for (auto _ : state) Engine::Step();
    state.counters["ns_per_canvas"] = benchmark::Counter(double(state.iterations()) * 2 * soldiers,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Shutdown();
}
BENCHMARK(BM_UiWorldLabels)->Arg(50)->Arg(400)->ArgNames({"soldiers"})->Unit(benchmark::kMicrosecond);

// N world canvases spawned into a scene that already holds N, one frame run, then the new ones destroyed and
// a frame run: registering a canvas and making its layout tree should cost the same at 500 as at 50 (beyond
// about 1,000 canvases in all the layout trees no longer fit their cache, which is another cost).
void BM_UiCanvasSpawn(benchmark::State& state) {
    Engine::Init({});
    Log::SetConsoleEnabled(false);
    const int count = static_cast<int>(state.range(0));
    auto spawn = [count](std::vector<SceneObject*>& out) {
        out.clear();
        for (int i = 0; i < count; ++i) {
            auto* holder = SceneObject::Create("Label");
            holder->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
            out.push_back(holder);
        }
    };
    std::vector<SceneObject*> standing, spawned;
    spawn(standing);
    Engine::Step();
    for (auto _ : state) {
        spawn(spawned);
        Engine::Step();
        for (SceneObject* o : spawned) Destroy(o);
        Engine::Step();
    }
    state.counters["ns_per_canvas"] =
        benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Shutdown();
}
BENCHMARK(BM_UiCanvasSpawn)->Arg(50)->Arg(200)->Arg(500)->ArgNames({"canvases"})->Unit(benchmark::kMicrosecond);

}  // namespace
