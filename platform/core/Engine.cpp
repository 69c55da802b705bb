/*
 * Resets, steps and tears down the single EngineImpl, which holds the state behind these static
 * calls. Init starts a run from zeroed time and a seeded random state, Step and its two loops
 * advance it, and Shutdown ends it. The systems and the clock are kept across a Shutdown, so the
 * next Init finds them installed.
 */
#include "platform/core/Engine.h"

#include "platform/core/EngineImpl.h"
#include "platform/core/Os.h"

// ---- Engine facade

void Engine::Init(const EngineConfig& config) {
    // Before the first scene: its objects are what a frame walks.
    Os::PreferLargePages();
    auto& e = EngineImpl::Get();
    // Runs before the new config is stored, so the old run's hooks still see their own settings.
    if (e.running) Shutdown();
    e.config = config;
    e.running = true;
    e.quitRequested = false;
    e.headlessNow = 0;
    // A clock kept from before a Shutdown starts from its current reading, so the first delta is zero.
    e.lastClock = e.clock ? e.clock() : 0;
    e.fixedAccumulator = 0;
    e.sceneEverLoaded = false;
    Time::s_frameCount = 0;
    Time::s_time = 0;
    Time::s_unscaledTime = 0;
    Time::s_realtime = 0;
    Time::s_fixedTime = 0;
    Time::s_timeScale = 1;
    Time::s_deltaTime = 0;
    Time::s_unscaledDeltaTime = 0;
    Time::s_smoothDeltaTime = 0;
    Random::InitState(config.seed);
}

void Engine::Shutdown() {
    auto& e = EngineImpl::Get();
    for (auto& s : e.scenes)
        for (SceneObject* r : s->GetRootGameObjects())
            for (auto* c : r->GetComponentsInChildren<SceneComponent>(true)) {
                if (c->_awoken && !c->_destroyed)
                    SafeHook(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
            }
    e.DestroyEverything();
    for (EngineSystem* s : std::vector<EngineSystem*>(e.systems)) s->OnShutdown();
    e.running = false;
}

bool Engine::IsRunning() { return EngineImpl::Get().running; }
const EngineConfig& Engine::Config() { return EngineImpl::Get().config; }
void Engine::Step() { EngineImpl::Get().Step(); }
void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}
// The predicate is tested before each step and once more after the last: a limit of 3 gives at
// most 3 steps and 4 tests, a limit of 0 one test and no step.
bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Step();
    }
    return predicate();
}
void Engine::SetClock(std::function<double()> clock) {
    auto& e = EngineImpl::Get();
    e.clock = std::move(clock);
    // Taking the new clock's reading as the last one keeps the next Step from counting the gap
    // between two clocks as elapsed time.
    e.lastClock = e.clock ? e.clock() : e.headlessNow;
}
void Engine::AddSystem(EngineSystem* system) {
    auto& v = EngineImpl::Get().systems;
    if (std::find(v.begin(), v.end(), system) != v.end()) return;
    v.push_back(system);
    // The stable sort keeps systems of equal Order in the sequence they were added.
    std::stable_sort(v.begin(), v.end(), [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
}
void Engine::RemoveSystem(EngineSystem* system) {
    auto& v = EngineImpl::Get().systems;
    v.erase(std::remove(v.begin(), v.end(), system), v.end());
}
void Engine::SendApplicationPause(bool paused) {
    for (SceneObject* o : AllSceneObjects())
        for (auto& c : o->components())
            if (c->isActiveAndEnabled()) {
                SceneComponent* raw = c.get();
                SafeHook(raw, "OnApplicationPause", [&] { raw->OnApplicationPause(paused); });
            }
}
void Engine::Quit() { EngineImpl::Get().quitRequested = true; }
bool Engine::QuitRequested() { return EngineImpl::Get().quitRequested; }
