/*
 * Records analytics calls in one process-wide state that outlives the component, whose Awake and
 * OnDestroy only set and clear the instance reference. ReportEvent adds to a buffer, and
 * SendEventsBuffer moves that buffer to the sent list. The recorder and the flags are guarded by a
 * mutex that is not recursive, so a locked method must not call another that locks. Reset, also
 * run at engine shutdown, clears the recorder and registers the template again.
 */
#include "platform/sdk/ProductAnalyticsSdk.h"

#include <mutex>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {
struct State {
    std::mutex mutex;
    Ref<ProductAnalyticsSdk> instance;
    bool logging = false;
    bool initialized = false;
    bool throwNext = false;
    std::vector<ProductAnalyticsSdk::Event> buffered;
    std::vector<ProductAnalyticsSdk::Event> sent;
    std::vector<std::string> trace;
};
State& S() {
    static State s;
    return s;
}
void EnsureSystem() { SdkSystem<ProductAnalyticsSdk>::Ensure(); }
void RegisterTemplate() { RegisterSdkTemplate<ProductAnalyticsSdk>("5e0f7a62-sdk-product-analytics"); }
const bool s_registered = (RegisterTemplate(), true);
}  // namespace

ProductAnalyticsSdk* ProductAnalyticsSdk::Instance() { return S().instance.Get(); }

void ProductAnalyticsSdk::Awake() {
    EnsureSystem();
    S().instance = this;
}

void ProductAnalyticsSdk::OnDestroy() {
    // If another object has registered itself since, its reference must survive this one's
    // destruction.
    if (S().instance.Get() == this) S().instance = nullptr;
}

void ProductAnalyticsSdk::SetLogging(bool enabled) {
    std::lock_guard lock(S().mutex);
    S().logging = enabled;
    S().trace.push_back(std::string("SetLogging ") + (enabled ? "true" : "false"));
}

void ProductAnalyticsSdk::Initialize(const std::string& apiKey) {
    std::lock_guard lock(S().mutex);
    S().initialized = true;
    // The key itself never goes to a log or the trace.
    S().trace.push_back(std::string("Initialize key=") + (apiKey.empty() ? "empty" : "set"));
    if (S().logging) Log::Info("Product analytics SDK initialised");
}

bool ProductAnalyticsSdk::IsInitialized() const {
    std::lock_guard lock(S().mutex);
    // The flag is shared state, so a new component still reads as initialised after the old one is
    // gone, until Reset.
    return S().initialized;
}

// Takes no lock itself, since the overload it calls does.
void ProductAnalyticsSdk::ReportEvent(const std::string& name) { ReportEvent(name, nlohmann::ordered_json::object()); }

void ProductAnalyticsSdk::ReportEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    std::lock_guard lock(S().mutex);
    auto& s = S();
    if (s.throwNext) {
        // Cleared before the throw, so just one report fails. That report is neither traced nor
        // buffered, and unwinding releases the lock.
        s.throwNext = false;
        throw std::runtime_error("Product analytics SDK failed to report " + name);
    }
    s.trace.push_back("ReportEvent " + name);
    // A null JSON value is stored as an empty object, so both ways of reporting without parameters
    // leave the same event.
    s.buffered.push_back({name, parameters.is_null() ? nlohmann::ordered_json::object() : parameters});
    if (s.logging) Log::Info(fmt::format("Product analytics SDK event {0} {1}", name, s.buffered.back().parameters.dump()));
}

void ProductAnalyticsSdk::SendEventsBuffer() {
    std::lock_guard lock(S().mutex);
    auto& s = S();
    s.trace.push_back("SendEventsBuffer");
    // Appended, so the sent list grows in report order over several sends until Reset.
    s.sent.insert(s.sent.end(), s.buffered.begin(), s.buffered.end());
    s.buffered.clear();
}

std::vector<ProductAnalyticsSdk::Event> ProductAnalyticsSdk::Buffered() {
    std::lock_guard lock(S().mutex);
    return S().buffered;
}
std::vector<ProductAnalyticsSdk::Event> ProductAnalyticsSdk::Sent() {
    std::lock_guard lock(S().mutex);
    return S().sent;
}
std::vector<std::string> ProductAnalyticsSdk::Trace() {
    std::lock_guard lock(S().mutex);
    return S().trace;
}
void ProductAnalyticsSdk::ThrowOnNextReport() {
    std::lock_guard lock(S().mutex);
    S().throwNext = true;
}
void ProductAnalyticsSdk::SetTemplateShipped(bool shipped) {
    EnsureSystem();
    if (shipped)
        RegisterTemplate();
    else
        TemplateRegistry::Unregister(TemplateName);
}
void ProductAnalyticsSdk::Reset() {
    {
        std::lock_guard lock(S().mutex);
        auto& s = S();
        s.logging = false;
        s.initialized = false;
        s.throwNext = false;
        s.buffered.clear();
        s.sent.clear();
        s.trace.clear();
    }
    // Outside the locked block, so the mutex is not held while the template registry runs.
    RegisterTemplate();
}
