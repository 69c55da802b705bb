/*
 * Collects reported events in one list and moves them to a second on SendEventsBuffer, with
 * nothing leaving the process. The lists and flags share one mutex, which the public calls take
 * for their whole body, so they must not call each other while holding it. Initialize also
 * registers the system that resets everything at engine shutdown.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <mutex>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
struct State {
    std::mutex mutex;
    bool logging = false;
    bool initialized = false;
    bool throwNext = false;
    std::vector<AnalyticsSdk::Event> buffered;
    std::vector<AnalyticsSdk::Event> sent;
};
State& S() {
    static State s;
    return s;
}
class AnalyticsSdkSystem final : public EngineSystem {
public:
    void OnShutdown() override { AnalyticsSdk::Reset(); }
};
void EnsureSystem() {
    static AnalyticsSdkSystem system;
    Engine::AddSystem(&system);
}
}  // namespace

void AnalyticsSdk::SetLogging(bool enabled) {
    std::lock_guard lock(S().mutex);
    S().logging = enabled;
}

void AnalyticsSdk::Initialize(const std::string& apiKey) {
    // Done before the lock is taken, so engine code does not run under this mutex.
    EnsureSystem();
    std::lock_guard lock(S().mutex);
    S().initialized = true;
    // The key itself never goes to the log.
    if (S().logging) Log::Info(fmt::format("Analytics SDK initialised (key {0})", apiKey.empty() ? "empty" : "set"));
}

bool AnalyticsSdk::IsInitialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

// Takes no lock itself: the mutex is not recursive, and the overload locks it.
void AnalyticsSdk::ReportEvent(const std::string& name) { ReportEvent(name, nlohmann::ordered_json::object()); }

void AnalyticsSdk::ReportEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    std::lock_guard lock(S().mutex);
    if (S().throwNext) {
        // Cleared before the throw, so just one report fails. That event is not buffered, and the
        // guard frees the mutex as the exception leaves.
        S().throwNext = false;
        throw std::runtime_error("Analytics SDK failed to report " + name);
    }
    // Null parameters are stored as an empty object, so readers find an object there.
    S().buffered.push_back({name, parameters.is_null() ? nlohmann::ordered_json::object() : parameters});
    if (S().logging) Log::Info(fmt::format("Analytics SDK event {0} {1}", name, S().buffered.back().parameters.dump()));
}

void AnalyticsSdk::SendEventsBuffer() {
    std::lock_guard lock(S().mutex);
    auto& s = S();
    // Appends, so events from earlier sends stay in `sent` until Reset.
    s.sent.insert(s.sent.end(), s.buffered.begin(), s.buffered.end());
    s.buffered.clear();
}

std::vector<AnalyticsSdk::Event> AnalyticsSdk::Buffered() {
    std::lock_guard lock(S().mutex);
    return S().buffered;
}
std::vector<AnalyticsSdk::Event> AnalyticsSdk::Sent() {
    std::lock_guard lock(S().mutex);
    return S().sent;
}
void AnalyticsSdk::ThrowOnNextReport() {
    std::lock_guard lock(S().mutex);
    S().throwNext = true;
}
void AnalyticsSdk::Reset() {
    std::lock_guard lock(S().mutex);
    auto& s = S();
    s.logging = false;
    s.initialized = false;
    s.throwNext = false;
    s.buffered.clear();
    s.sent.clear();
}
