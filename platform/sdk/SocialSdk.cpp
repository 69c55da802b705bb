/*
 * Queues completion callbacks in Init and delivers them from Pump, which the engine system calls
 * each frame. Pump takes the whole queue under the lock, settles the initialised flag, then runs
 * the callbacks unlocked, either in place or on a worker thread. Callbacks may therefore call back
 * into the SDK. The other calls only leave trace lines.
 */
#include "platform/sdk/SocialSdk.h"

#include <mutex>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/core/Log.h"

namespace {
struct State {
    std::mutex mutex;
    SocialSdk::InitOutcome outcome = SocialSdk::InitOutcome::Success;
    bool worker = false;
    bool initialized = false;
    std::vector<std::function<void()>> pending;
    std::thread thread;
    std::vector<std::string> trace;
};
State& S() {
    static State s;
    static SdkSystem<SocialSdk, true> system;
    static const bool added = (Engine::AddSystem(&system), true);
    (void)added;
    return s;
}
void Record(std::string line) {
    std::lock_guard lock(S().mutex);
    S().trace.push_back(std::move(line));
}
void JoinWorker() {
    if (S().thread.joinable()) S().thread.join();
}
}  // namespace

void SocialSdk::Init(std::function<void()> onComplete) {
    Record("Init");
    std::lock_guard lock(S().mutex);
    // With Never the callback is dropped here, so a later change of outcome does not revive it. An
    // empty function is dropped too, because calling one throws.
    if (S().outcome == InitOutcome::Never || !onComplete) return;
    S().pending.push_back(std::move(onComplete));
}

bool SocialSdk::IsInitialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

void SocialSdk::ActivateApp() { Record("ActivateApp"); }
void SocialSdk::SetAdvertiserTrackingEnabled(bool enabled) {
    Record(std::string("SetAdvertiserTrackingEnabled ") + (enabled ? "true" : "false"));
}
void SocialSdk::SetAdvertiserIdCollectionEnabled(bool enabled) {
    Record(std::string("SetAdvertiserIdCollectionEnabled ") + (enabled ? "true" : "false"));
}
void SocialSdk::AudienceNetworkInitialize() { Record("AudienceNetworkInitialize"); }
void SocialSdk::SetDataProcessingOptions(const std::vector<std::string>& options) {
    std::string line = "SetDataProcessingOptions";
    for (auto& o : options) line += " " + o;
    Record(line);
}

void SocialSdk::SetInitOutcome(InitOutcome outcome) {
    std::lock_guard lock(S().mutex);
    S().outcome = outcome;
}
void SocialSdk::SetCallbackOnWorkerThread(bool worker) {
    std::lock_guard lock(S().mutex);
    S().worker = worker;
}
std::vector<std::string> SocialSdk::Trace() {
    std::lock_guard lock(S().mutex);
    return S().trace;
}

void SocialSdk::Pump() {
    std::vector<std::function<void()>> due;
    bool worker = false;
    {
        std::lock_guard lock(S().mutex);
        // The swap empties the queue in one step; an Init made from inside a callback waits for
        // the next Pump.
        due.swap(S().pending);
        worker = S().worker;
        // The outcome is read at delivery, not at Init, and is set before the callbacks run so
        // they can check IsInitialized. On Fail they still run and find it false.
        if (!due.empty()) S().initialized = S().outcome == InitOutcome::Success;
    }
    if (due.empty()) return;
    // Captures a copy of the callbacks, because the worker may outlive this call.
    auto deliver = [due] {
        for (auto& callback : due) {
            Record("OnInitComplete");
            try {
                callback();
            } catch (const std::exception& e) {
                Log::Error(fmt::format("Social SDK completion failed: {0}", e.what()));
            }
        }
    };
    if (!worker) return deliver();
    // Assigning over a joinable std::thread ends the process, so the previous worker is waited for
    // first.
    JoinWorker();
    S().thread = std::thread(deliver);
}

void SocialSdk::Reset() {
    // Joined before the lock is taken: the worker locks the same mutex in Record, so the other
    // order could deadlock.
    JoinWorker();
    std::lock_guard lock(S().mutex);
    auto& s = S();
    s.outcome = InitOutcome::Success;
    s.worker = false;
    s.initialized = false;
    s.pending.clear();
    s.trace.clear();
}
