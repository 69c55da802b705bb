/*
 * Runs a single daytime request on two threads that share one CheckerState. Ask reads and parses
 * the reply, marks the request done and then calls back; Watch waits for that mark and triggers
 * the cancel if the limit passes first. Each thread clears its own alive flag at its end, and
 * RequestTime starts a new pair only when both flags are down.
 */
#include "frame/NetworkTimeChecker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "frame/NetworkTime.h"
#include "platform/core/Log.h"
#include "platform/net/Net.h"

namespace {

struct CheckerState {
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<bool> connectionAlive{false};
    std::atomic<bool> timeoutAlive{false};
    bool done = false;  // the connection ended (guarded by mutex)
    Net::Cancel cancel;
    std::thread connection;
    std::thread timeout;

    void JoinAll() {
        if (connection.joinable()) connection.join();
        if (timeout.joinable()) timeout.join();
    }
    ~CheckerState() {
        // Ending the process ends a request in flight without its answer.
        cancel.Trigger();
        {
            // With done set, Watch leaves its wait at once and the joins below need not sit out
            // the time limit.
            std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_all();
        JoinAll();
    }
};

CheckerState& C() {
    static CheckerState s;
    return s;
}

void Ask(NetworkTimeChecker::Callback callback) {
    auto& c = C();
    const NetworkTimeSettings cfg = NetworkTime::Settings();
    std::string text;
    // The time-out thread ends the request through the cancel; the socket's own limits stay as a backstop.
    const Net::Result r = Net::TcpReadAll(cfg.Server, cfg.Port, text, {5000, 5000}, Net::MaxReplyBytes, &c.cancel);
    int64_t time = 0;
    NetworkTimeChecker::Result kind = NetworkTimeChecker::Result::OfflineTime;
    if (r && NetworkTime::ParseDaytime(text, time)) {
        kind = NetworkTimeChecker::Result::OnlineTime;
    } else {
        Log::Error(Log::Escaped(text) + " ---- " + (r ? std::string("Unparsable daytime reply") : r.error));
        time = NetworkTimeChecker::OfflineTime();
    }
    {
        // Marked before the callback runs, so a slow callback does not count against the limit.
        std::lock_guard lock(c.mutex);
        c.done = true;
    }
    c.finished.notify_all();
    try {
        if (callback) callback(kind, time);
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Network time callback failed: {0}", e.what()));
    } catch (...) {
        Log::Error("Network time callback failed");
    }
    // Cleared after the callback, so a RequestTime made from inside it is refused.
    c.connectionAlive = false;
}

void Watch(float timeoutSeconds) {
    auto& c = C();
    // 2.5 becomes 2500 ms; zero or a negative limit cancels at once unless the answer is already
    // there.
    const auto limit = std::chrono::milliseconds(static_cast<int64_t>(std::max(0.0f, timeoutSeconds) * 1000));
    {
        std::unique_lock lock(c.mutex);
        if (!c.finished.wait_for(lock, limit, [&] { return c.done; })) c.cancel.Trigger();
    }
    c.timeoutAlive = false;
}

}  // namespace

bool NetworkTimeChecker::RequestTime(float timeoutSeconds, Callback callback) {
    auto& c = C();
    if (c.connectionAlive || c.timeoutAlive) {
        Log::Error("Can only have one active network time request at a time.");
        return false;
    }
    // Finished threads stay joinable, and assigning over a joinable std::thread terminates the
    // process.
    c.JoinAll();
    c.cancel.Reset();
    {
        std::lock_guard lock(c.mutex);
        c.done = false;
    }
    // Raised before the threads start; otherwise a quick thread could clear its flag first and
    // leave it stuck at true.
    c.connectionAlive = true;
    c.timeoutAlive = true;
    c.connection = std::thread(Ask, std::move(callback));
    c.timeout = std::thread(Watch, timeoutSeconds);
    return true;
}

int64_t NetworkTimeChecker::OfflineTime() { return NetworkTime::OfflineTime(); }

bool NetworkTimeChecker::IsRunning() { return C().connectionAlive || C().timeoutAlive; }
