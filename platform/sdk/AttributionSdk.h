#pragma once
// The attribution SDK, simulated: debug switch, start-up with a developer key and app id, text-valued
// events, the device id, and the ad-revenue connector. Synchronous on the main thread; it records what it
// is sent and never writes a key or the device id to the log.
#include <string>
#include <utility>
#include <vector>

class AttributionSdk {
public:
    static constexpr const char* Name = "SimAttribution";
    using TextDictionary = std::vector<std::pair<std::string, std::string>>;
    enum class MediationNetwork { Main, Secondary, Custom };

    struct Event {
        std::string name;
        TextDictionary values;
    };
    struct Revenue {
        std::string network;
        MediationNetwork mediation = MediationNetwork::Custom;
        double revenue = 0;
        std::string currency;
    };

    static void SetIsDebug(bool debug);
    static void Init(const std::string& devKey, const std::string& appId);
    static void Start();
    static bool IsStarted();
    static std::string GetDeviceId();
    static void SendEvent(const std::string& name, const TextDictionary& values);
    static void StartAdRevenue();
    static void LogAdRevenue(const std::string& network, MediationNetwork mediation, double revenue, const std::string& currency);

    // ---- recorder and script
    static std::vector<Event> Events();
    static std::vector<Revenue> Revenues();
    // "SetIsDebug false", "Init key=set app=empty", "Start", "StartAdRevenue".
    static std::vector<std::string> Trace();
    static void SetDeviceId(const std::string& id);
    static void Reset();
};
