#pragma once
// Answers a worker thread hands to a callback (a kind and a time), collected for the test thread to wait on.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

template <class Kind>
struct WorkerAnswers {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::pair<Kind, int64_t>> got;
    std::function<void(Kind, int64_t)> Callback() {
        return [this](Kind k, int64_t v) {
            std::lock_guard lock(mutex);
            got.emplace_back(k, v);
            cv.notify_all();
        };
    }
    bool WaitFor(size_t n, int ms = 3000) {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return got.size() >= n; });
    }
};

// A server's reply as bytes.
inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
