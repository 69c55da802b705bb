#pragma once
// The client of the maker's own analytics: named instances, each forwarding every operation as a static
// call into the Android plug-in with the instance name first. Off Android the operations only log.
#include <cstdint>
#include <optional>
#include <string>

#include "services/analytics/IAnalytics.h"

namespace OrvantisSDK {

class Brisemetrics {
public:
    static constexpr const char* SdkName = "Brisemetrics";
    static constexpr const char* ClientLibraryName = "brisemetrics-ridgeline-engine";
    static constexpr const char* ClientLibraryVersion = "1.7.3";
    static constexpr const char* PluginClass = "com.brisemetrics.plugin.BrisemetricsPlugin";
    static constexpr const char* DefaultInstanceKey = "$default_instance";

    static Brisemetrics* Instance() { return GetInstance(std::nullopt); }
    // Created on first use, from any thread; an empty or missing name is the default instance.
    static Brisemetrics* GetInstance(const std::optional<std::string>& name);
    static void ResetInstances();

    const std::optional<std::string>& InstanceName() const { return _instanceName; }

    void EnableLog(bool enabled);
    void Init(const std::string& apiKey, const std::optional<std::string>& trackingId);
    void SendEvent(const std::string& eventName, const EventProperties* properties);
    void SetAbProperties(const std::string& eventName, const EventProperties* properties);
    void RemoveAbProperties();
    void SetServer(const std::string& name);
    void SetMinTimeBetweenSessionsMillis(int64_t ms);
    void SetPrivacyRestrictionCoppa(bool enabled);

    // The JSON object text of a property dictionary ("{}" for none).
    static std::string ToJson(const EventProperties* properties);

    explicit Brisemetrics(std::optional<std::string> name);

private:
    void Call(const std::string& method, std::vector<std::string> args = {}) const;
    static void DebugLog(const std::string& text);
    std::optional<std::string> _instanceName;
    bool _coppa = false;
    bool _logging = false;
};

}  // namespace OrvantisSDK
