/*
 * Keeps a queue of callbacks and one worker thread that answers them in order, each with a
 * server's time or, on failure, the device's clock. RequestTime queues and wakes; WorkerLoop takes
 * one callback with a copy of the settings and runs the SNTP or the daytime exchange, which
 * reports through Answer. Everything shared sits in one State: the mutex guards the queue and the
 * settings, while stop and cancel let Stop break off a wait. Run must come before requests can be
 * answered, and Stop forgets both queue and buffered time.
 */
#include "frame/NetworkTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/Net.h"
#include "platform/core/Os.h"

namespace {

// 70 years with 17 leap days: 25567 days * 86400.
constexpr int64_t SecondsFrom1900To1970 = 2208988800LL;

struct State {
    std::mutex mutex;
    std::condition_variable wake;
    NetworkTimeSettings settings;
    std::deque<NetworkTime::Callback> requests;
    std::thread worker;
    // True from Run until Stop has finished; stop is the order to quit, and it also silences
    // Answer.
    std::atomic<bool> running{false};
    std::atomic<bool> stop{false};
    // Ends the request in flight when the worker is stopped.
    Net::Cancel cancel;
    // Touched by the worker only (and by Stop once it has ended).
    int64_t lastNetworkTime = 0;
    int64_t lastRequestTime = 0;

    // Destroying a std::thread that is still joinable terminates the process, so the worker is
    // joined first.
    ~State() {
        stop = true;
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }
};

State& S() {
    static State s;
    return s;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: y = 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 -
    // 719468 = 0.
    return static_cast<int64_t>(era) * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Each wait of a request is at most 5 s, whatever the settings say.
int Bounded(int ms) { return std::clamp(ms, 0, 5000); }

// A callback that throws is logged; it is never called a second time.
void Answer(const NetworkTime::Callback& callback, NetworkTime::TimeType type, int64_t time) {
    if (S().stop) return;
    try {
        callback(type, time);
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Network time callback failed: {0}", e.what()));
    } catch (...) {
        Log::Error("Network time callback failed");
    }
}

// The buffered answer is the server's time as it was received, not advanced by its age: with a
// limit of 5, a request 4 seconds later gets the same number, and one 5 seconds later asks again.
void DaytimeRequest(const NetworkTime::Callback& callback, const NetworkTimeSettings& cfg) {
    auto& s = S();
    const int64_t now = NetworkTime::OfflineTime();
    const int64_t sinceLast = now - s.lastRequestTime;
    // A clock set back gives a negative age: ask the server again rather than freeze the answer.
    if (s.lastNetworkTime > 0 && s.lastRequestTime > 0 && sinceLast >= 0 && sinceLast < cfg.ObsolescenceSeconds) {
        Answer(callback, NetworkTime::TimeType::OnlineTimeBuffered, s.lastNetworkTime);
        return;
    }
    std::string text;
    Net::Result r = Net::TcpReadAll(cfg.Server, cfg.Port, text, {Bounded(cfg.ConnectTimeoutMs), Bounded(cfg.ReadTimeoutMs)},
                                    Net::MaxReplyBytes, &s.cancel);
    // Taken after the exchange, so time spent waiting for the server does not count toward the
    // answer's age.
    s.lastRequestTime = NetworkTime::OfflineTime();
    if (!r) {
        // Stop cancelled the read: this is no outage, so nothing is logged or answered.
        if (s.stop) return;
        Log::Error(Log::Escaped(text) + " ---- " + r.error);
        Answer(callback, NetworkTime::TimeType::OfflineTime, NetworkTime::OfflineTime());
        return;
    }
    // 24 is the end of the date field, 7 + 17; a shorter reply cannot hold it.
    if (text.size() < 24) {
        Log::Error("Response is null: " + Log::Escaped(text));
        Answer(callback, NetworkTime::TimeType::OfflineTime, NetworkTime::OfflineTime());
        return;
    }
    int64_t time = 0;
    if (!NetworkTime::ParseDaytime(text, time)) {
        Log::Error(Log::Escaped(text) + " ---- " + "Unparsable daytime reply");
        Answer(callback, NetworkTime::TimeType::OfflineTime, NetworkTime::OfflineTime());
        return;
    }
    s.lastNetworkTime = time;
    Answer(callback, NetworkTime::TimeType::OnlineTime, time);
}

// Needs four bytes from at onward. The casts come before the shifts because a byte promotes to a
// signed int, which a shift by 24 could overflow.
uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
           (static_cast<uint32_t>(b[at + 2]) << 8) | static_cast<uint32_t>(b[at + 3]);
}

// Unlike the daytime request, this never answers from the buffer: each call goes to the server.
void SntpRequest(const NetworkTime::Callback& callback, const NetworkTimeSettings& cfg) {
    auto& s = S();
    std::vector<uint8_t> packet(48, 0);
    // 0 * 64 + 3 * 8 + 3 = 27.
    packet[0] = 27;  // leap 0, version 3, mode 3 (client)
    std::vector<uint8_t> reply;
    Net::Result r = Net::UdpRequest(cfg.ServerPool, cfg.PoolPort, packet, reply,
                                    {Bounded(cfg.ConnectTimeoutMs), Bounded(cfg.ReadTimeoutMs)}, Net::MaxReplyBytes, &s.cancel);
    if (!r && s.stop) return;
    s.lastRequestTime = NetworkTime::OfflineTime();
    std::string problem;
    // The order matters: the size test must pass before any byte of the reply is read. A server's
    // answer has 4 in the low three bits of byte 0 (28 & 7 = 4); stratum 0 carries a refusal
    // instead of a time, and 16 means unsynchronized.
    if (!r) {
        problem = r.error;
    } else if (reply.size() != 48) {
        problem = fmt::format("SNTP reply of {0} bytes", reply.size());
    } else if ((reply[0] & 7) != 4) {
        problem = fmt::format("SNTP reply in mode {0}", reply[0] & 7);
    } else if (reply[1] < 1 || reply[1] > 15) {
        problem = fmt::format("SNTP reply with stratum {0}", reply[1]);
    } else if (BigEndian32(reply, 40) == 0 && BigEndian32(reply, 44) == 0) {
        problem = "SNTP reply without a transmit time";
    }
    if (!problem.empty()) {
        Log::Error(problem);
        Answer(callback, NetworkTime::TimeType::OfflineTime, NetworkTime::OfflineTime());
        return;
    }
    const int64_t time = NetworkTime::SntpToUnix(BigEndian32(reply, 40), BigEndian32(reply, 44));
    s.lastNetworkTime = time;
    Answer(callback, NetworkTime::TimeType::OnlineTime, time);
}

void WorkerLoop() {
    auto& s = S();
    while (!s.stop) {
        NetworkTime::Callback callback;
        NetworkTimeSettings cfg;
        {
            std::unique_lock lock(s.mutex);
            if (s.requests.empty()) {
                // Stop sets its flag without the mutex, so its wake-up can fall between the loop's
                // test and this wait; the 100 ms limit makes the loop look again.
                s.wake.wait_for(lock, std::chrono::milliseconds(100));
                continue;
            }
            // The callback and settings leave the lock by value, so RequestTime and Configure do
            // not block during a slow exchange, and a new configuration applies from the next
            // request taken.
            callback = std::move(s.requests.front());
            s.requests.pop_front();
            cfg = s.settings;
        }
        try {
            if (cfg.UsePool)
                SntpRequest(callback, cfg);
            else
                DaytimeRequest(callback, cfg);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Network time request failed: {0}", e.what()));
        }
    }
}

}  // namespace

void NetworkTime::Configure(const NetworkTimeSettings& settings) {
    std::lock_guard lock(S().mutex);
    S().settings = settings;
}

NetworkTimeSettings NetworkTime::Settings() {
    std::lock_guard lock(S().mutex);
    return S().settings;
}

bool NetworkTime::IsRunning() { return S().running; }

void NetworkTime::RequestTime(Callback callback) {
    // Calling an empty std::function would throw on the worker.
    if (!callback) return;
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        s.requests.push_back(std::move(callback));
    }
    s.wake.notify_one();
}

int64_t NetworkTime::OfflineTime() {
    return std::chrono::duration_cast<std::chrono::seconds>(Os::UtcNow().time_since_epoch()).count();
}

void NetworkTime::Run() {
    auto& s = S();
    if (s.running) return;
    // Both the flag and the cancel keep their state from an earlier Stop; they are cleared before
    // the thread starts, or its loop would end at once.
    s.stop = false;
    s.cancel.Reset();
    s.running = true;
    s.worker = std::thread(WorkerLoop);
}

void NetworkTime::Stop() {
    auto& s = S();
    if (!s.running) {
        // Requests made while no worker ran are dropped too: a later Run must not answer callers long gone.
        std::lock_guard lock(s.mutex);
        s.requests.clear();
        return;
    }
    // Set before the cancel, so a request that the cancel ends already sees stop and returns
    // without an error line or an answer.
    s.stop = true;
    s.cancel.Trigger();
    s.wake.notify_all();
    if (s.worker.joinable()) {
        // Stop called from a callback runs on the worker itself, and a thread that joins itself
        // gets a std::system_error.
        if (s.worker.get_id() == std::this_thread::get_id())
            s.worker.detach();
        else
            s.worker.join();
    }
    {
        std::lock_guard lock(s.mutex);
        s.requests.clear();
    }
    // Without a buffered time, the first daytime request after the next Run has to ask the server.
    s.lastNetworkTime = 0;
    s.lastRequestTime = 0;
    s.running = false;
}

// The 7 skipped characters are a newline, a five-digit day number and a space. "24-03-01 12:00:00"
// gives 19783 days * 86400 + 12 * 3600 = 1709294400. On false, unixSeconds is left untouched.
bool NetworkTime::ParseDaytime(const std::string& reply, int64_t& unixSeconds) {
    if (reply.size() < 7 + 17) return false;
    const std::string f = reply.substr(7, 17);
    // yy-MM-dd HH:mm:ss
    static const char pattern[] = "dd-dd-dd dd:dd:dd";
    // After this loop two() meets only digits, so its results lie in 0..99 and the years in
    // 2000..2099.
    for (int i = 0; i < 17; ++i) {
        if (pattern[i] == 'd') {
            if (f[i] < '0' || f[i] > '9') return false;
        } else if (f[i] != pattern[i]) {
            return false;
        }
    }
    auto two = [&](int at) { return (f[at] - '0') * 10 + (f[at + 1] - '0'); };
    const int year = 2000 + two(0), month = two(3), day = two(6), hour = two(9), minute = two(12), second = two(15);
    static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested first because it indexes monthDays. February passes with 29 here; the
    // leap test below turns away a date such as 23-02-29.
    if (month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] || hour > 23 || minute > 59 || second > 59)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) return false;
    unixSeconds = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
                  minute * 60 + second;
    return true;
}

int64_t NetworkTime::SntpToUnix(uint32_t seconds, uint32_t fraction) {
    // NTP seconds wrap in February 2036; small values belong to the next era.
    int64_t s = seconds;
    // Seconds 0 become 4294967296, which is 2085978496 in Unix time.
    if (seconds < 0x80000000u) s += (int64_t{1} << 32);
    // The fraction counts 1/2^32 seconds, so 0x80000000 gives 500 ms; it is widened first because
    // the product does not fit 32 bits. The division below drops the milliseconds again:
    // 3913056000 seconds give 1704067200.
    const int64_t ms = s * 1000 + static_cast<int64_t>((static_cast<uint64_t>(fraction) * 1000) >> 32);
    return ms / 1000 - SecondsFrom1900To1970;
}
