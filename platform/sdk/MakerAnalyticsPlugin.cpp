/*
 * Stores each Invoke as a Call in arrival order, and Calls hands out a copy taken under the lock.
 * The Android flag sits beside the list but does not gate Invoke; callers check IsAndroid
 * themselves.
 */
#include "platform/sdk/MakerAnalyticsPlugin.h"

#include <atomic>
#include <mutex>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkSystem.h"

namespace {
struct State {
    std::mutex mutex;
    // Atomic, so the flag is read without taking the mutex that guards the calls.
    std::atomic<bool> android{false};
    std::vector<MakerAnalyticsPlugin::Call> calls;
};
State& S() {
    static State s;
    static SdkSystem<MakerAnalyticsPlugin> system;
    // The static initialiser adds the system once, on first use of the state.
    static const bool added = (Engine::AddSystem(&system), true);
    (void)added;
    return s;
}
}  // namespace

bool MakerAnalyticsPlugin::IsAndroid() { return S().android; }
void MakerAnalyticsPlugin::SetAndroid(bool android) { S().android = android; }

void MakerAnalyticsPlugin::Invoke(const std::optional<std::string>& instance, const std::string& method,
                                  std::vector<std::string> args) {
    std::lock_guard lock(S().mutex);
    S().calls.push_back({instance, method, std::move(args)});
}

std::vector<MakerAnalyticsPlugin::Call> MakerAnalyticsPlugin::Calls() {
    std::lock_guard lock(S().mutex);
    return S().calls;
}

void MakerAnalyticsPlugin::Reset() {
    std::lock_guard lock(S().mutex);
    S().calls.clear();
    S().android = false;
}
