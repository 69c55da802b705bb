/*
 * Backs the component with one process-wide state: a reference to the live object and a text trace
 * of its set-up calls. The template is registered during static initialisation, and Awake
 * publishes the instance and adds the engine system that calls Reset at shutdown. The mutex covers
 * the trace only.
 */
#include "platform/sdk/GameEventsSdk.h"

#include <mutex>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/core/Scene.h"

namespace {
struct State {
    std::mutex mutex;
    Ref<GameEventsSdk> instance;
    std::vector<std::string> trace;
};
State& S() {
    static State s;
    return s;
}
void Record(std::string line) {
    std::lock_guard lock(S().mutex);
    S().trace.push_back(std::move(line));
}
void EnsureSystem() { SdkSystem<GameEventsSdk>::Ensure(); }
void RegisterTemplate() { RegisterSdkTemplate<GameEventsSdk>("0b9d31c4-sdk-game-events"); }
const bool s_registered = (RegisterTemplate(), true);
}  // namespace

GameEventsSdk* GameEventsSdk::Instance() { return S().instance.Get(); }

void GameEventsSdk::Awake() {
    EnsureSystem();
    S().instance = this;
}
void GameEventsSdk::OnDestroy() {
    // A newer object may already hold the slot through its own Awake, so an older one clears it
    // only while it is still the registered one.
    if (S().instance.Get() == this) S().instance = nullptr;
}

void GameEventsSdk::SetEnabledInfoLog(bool enabled) { Record(std::string("SetEnabledInfoLog ") + (enabled ? "true" : "false")); }
void GameEventsSdk::Initialize() {
    _initialized = true;
    Record("Initialize");
}
void GameEventsSdk::SubscribeImpressions(const std::string& mediationName) { Record("SubscribeImpressions " + mediationName); }

std::vector<std::string> GameEventsSdk::Trace() {
    std::lock_guard lock(S().mutex);
    return S().trace;
}
void GameEventsSdk::SetTemplateShipped(bool shipped) {
    EnsureSystem();
    if (shipped)
        RegisterTemplate();
    else
        TemplateRegistry::Unregister(TemplateName);
}
void GameEventsSdk::Reset() {
    {
        std::lock_guard lock(S().mutex);
        S().trace.clear();
    }
    // Puts back a template that SetTemplateShipped(false) removed.
    RegisterTemplate();
}
