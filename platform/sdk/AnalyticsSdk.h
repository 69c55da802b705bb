#pragma once
// A product-analytics SDK, simulated: it keeps what would be sent, so tests and a desktop tester can see it.
// Calls are synchronous on the main thread; buffered events leave on SendEventsBuffer.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class AnalyticsSdk {
public:
    struct Event {
        std::string name;
        nlohmann::ordered_json parameters;  // insertion order kept
    };

    static void SetLogging(bool enabled);
    static void Initialize(const std::string& apiKey);
    static bool IsInitialized();
    static void ReportEvent(const std::string& name);
    static void ReportEvent(const std::string& name, const nlohmann::ordered_json& parameters);
    static void SendEventsBuffer();

    // Test hooks.
    static std::vector<Event> Buffered();
    static std::vector<Event> Sent();
    // The next report throws, as a broken SDK would.
    static void ThrowOnNextReport();
    static void Reset();
};
