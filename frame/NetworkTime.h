#pragma once
// Current time from a time server, so timed economy items are not fooled by a changed device clock.
// One background worker answers requests one at a time: daytime over TCP, or SNTP over UDP when UsePool
// is set. Callbacks run on the worker thread; hop to the main thread (UTDispatcher) before touching scenes.
#include <cstdint>
#include <functional>
#include <string>

struct NetworkTimeSettings {
    std::string Server = "time.nist.gov";  // daytime host
    int Port = 13;
    bool UsePool = false;
    std::string ServerPool = "pool.ntp.org";  // SNTP host
    int PoolPort = 123;
    int ConnectTimeoutMs = 5000;
    int ReadTimeoutMs = 5000;
    int64_t ObsolescenceSeconds = 5;  // a daytime answer is reused this long
};

class NetworkTime {
public:
    enum class TimeType { OnlineTime = 0, OfflineTime = 1, OnlineTimeBuffered = 2 };
    using Callback = std::function<void(TimeType, int64_t)>;

    // Read by the worker at each request.
    static void Configure(const NetworkTimeSettings& settings);
    static NetworkTimeSettings Settings();

    static bool IsRunning();
    // Any thread. The callback runs once on the worker, unless Stop comes first.
    static void RequestTime(Callback callback);
    // The device's UTC clock as Unix seconds.
    static int64_t OfflineTime();
    static void Run();
    // Ends the worker; queued requests are dropped without a call.
    static void Stop();

    // Pure helpers (tests use them too).
    // The "yy-MM-dd HH:mm:ss" field of a daytime reply (17 characters at index 7), as Unix seconds.
    static bool ParseDaytime(const std::string& reply, int64_t& unixSeconds);
    // Unix seconds from an SNTP transmit timestamp (seconds and fraction since 1900).
    static int64_t SntpToUnix(uint32_t seconds, uint32_t fraction);
};
