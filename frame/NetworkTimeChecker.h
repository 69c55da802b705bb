#pragma once
// A one-shot daytime request with a time limit of its own, on two threads of its own: one asks the server,
// the other ends the request when the limit passes (the answer is then the device clock). Only one request
// may run at a time. The callback runs on the asking thread; hop to the main thread before touching scenes.
#include <cstdint>
#include <functional>

class NetworkTimeChecker {
public:
    enum class Result { OnlineTime = 0, OfflineTime = 1 };
    using Callback = std::function<void(Result, int64_t)>;

    // False (with an error line) while a request still runs. The host and port are those of NetworkTime's
    // settings.
    static bool RequestTime(float timeoutSeconds, Callback callback);
    // The device's UTC clock as Unix seconds.
    static int64_t OfflineTime();
    // A request is running.
    static bool IsRunning();
};
