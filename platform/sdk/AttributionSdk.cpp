/*
 * Records attribution calls in memory: events and ad revenue as structured lists, and most calls
 * as a line in a trace, in call order. A single mutex guards it all, and readers get copies, so a
 * returned list does not change under them. Recording does not depend on Init or Start having been
 * called.
 */
#include "platform/sdk/AttributionSdk.h"

#include <mutex>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkSystem.h"

namespace {
struct State {
    std::mutex mutex;
    bool started = false;
    std::string deviceId = "sim-device-0001";
    std::vector<AttributionSdk::Event> events;
    std::vector<AttributionSdk::Revenue> revenues;
    std::vector<std::string> trace;
};
State& S() {
    static State s;
    static SdkSystem<AttributionSdk> system;
    // The comma expression runs AddSystem and yields true, so a static initialiser makes the
    // registration happen once, on first use. Callers evaluate S() to reach the mutex, so this
    // runs before the lock is held.
    static const bool added = (Engine::AddSystem(&system), true);
    (void)added;
    return s;
}
// Lets the trace show whether a key or id was supplied without storing its value.
const char* SetOrEmpty(const std::string& s) { return s.empty() ? "empty" : "set"; }
}  // namespace

void AttributionSdk::SetIsDebug(bool debug) {
    std::lock_guard lock(S().mutex);
    S().trace.push_back(std::string("SetIsDebug ") + (debug ? "true" : "false"));
}
void AttributionSdk::Init(const std::string& devKey, const std::string& appId) {
    std::lock_guard lock(S().mutex);
    S().trace.push_back(std::string("Init key=") + SetOrEmpty(devKey) + " app=" + SetOrEmpty(appId));
}
void AttributionSdk::Start() {
    std::lock_guard lock(S().mutex);
    S().started = true;
    S().trace.push_back("Start");
}
bool AttributionSdk::IsStarted() {
    std::lock_guard lock(S().mutex);
    return S().started;
}
std::string AttributionSdk::GetDeviceId() {
    std::lock_guard lock(S().mutex);
    return S().deviceId;
}
void AttributionSdk::SendEvent(const std::string& name, const TextDictionary& values) {
    std::lock_guard lock(S().mutex);
    S().events.push_back({name, values});
    S().trace.push_back("SendEvent " + name);
}
void AttributionSdk::StartAdRevenue() {
    std::lock_guard lock(S().mutex);
    S().trace.push_back("StartAdRevenue");
}
void AttributionSdk::LogAdRevenue(const std::string& network, MediationNetwork mediation, double revenue,
                                  const std::string& currency) {
    std::lock_guard lock(S().mutex);
    // Stored as given: no range check on the revenue and no currency conversion.
    S().revenues.push_back({network, mediation, revenue, currency});
    S().trace.push_back("LogAdRevenue " + network);
}
std::vector<AttributionSdk::Event> AttributionSdk::Events() {
    std::lock_guard lock(S().mutex);
    return S().events;
}
std::vector<AttributionSdk::Revenue> AttributionSdk::Revenues() {
    std::lock_guard lock(S().mutex);
    return S().revenues;
}
std::vector<std::string> AttributionSdk::Trace() {
    std::lock_guard lock(S().mutex);
    return S().trace;
}
void AttributionSdk::SetDeviceId(const std::string& id) {
    std::lock_guard lock(S().mutex);
    S().deviceId = id;
}
void AttributionSdk::Reset() {
    std::lock_guard lock(S().mutex);
    // Fields are reset one by one because a mutex cannot be assigned, and this one is held here.
    // The device id returns to its default, undoing SetDeviceId; keep it equal to the initialiser
    // in State.
    auto& s = S();
    s.started = false;
    s.deviceId = "sim-device-0001";
    s.events.clear();
    s.revenues.clear();
    s.trace.clear();
}
