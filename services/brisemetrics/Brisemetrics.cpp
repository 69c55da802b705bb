/*
 * Keeps one client per instance name and turns its operations into named plug-in calls with text
 * arguments. They go through Call, which does nothing off Android, while DebugLog writes in
 * development builds only. The lock covers finding, creating and clearing instances; the
 * operations on a client take no lock.
 */
#include "services/brisemetrics/Brisemetrics.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/sdk/MakerAnalyticsPlugin.h"
#include "services/debug/DevelopmentBuild.h"

namespace OrvantisSDK {
namespace {
std::mutex g_instanceLock;
std::map<std::string, std::unique_ptr<Brisemetrics>>& Instances() {
    // Built on the first call, so the map is ready even if another static object asks for an
    // instance during start-up.
    static std::map<std::string, std::unique_ptr<Brisemetrics>> instances;
    return instances;
}
}  // namespace

Brisemetrics* Brisemetrics::GetInstance(const std::optional<std::string>& name) {
    const bool isDefault = !name || name->empty();
    // A missing name and "" share the default key, and that client is built without a name; "shop"
    // would get its own slot and keep its name.
    const std::string key = isDefault ? DefaultInstanceKey : *name;
    std::lock_guard lock(g_instanceLock);
    auto& slot = Instances()[key];
    // The constructor runs with the lock held and already calls the plug-in. The mutex is not
    // recursive, so nothing on that path may come back to GetInstance.
    if (!slot) slot = std::make_unique<Brisemetrics>(isDefault ? std::nullopt : name);
    return slot.get();
}

// Destroys the clients, so pointers obtained from GetInstance earlier must not be used afterwards.
void Brisemetrics::ResetInstances() {
    std::lock_guard lock(g_instanceLock);
    Instances().clear();
}

Brisemetrics::Brisemetrics(std::optional<std::string> name) : _instanceName(std::move(name)) {
    Call("setLibraryName", {ClientLibraryName});
    Call("setLibraryVersion", {ClientLibraryVersion});
}

void Brisemetrics::Call(const std::string& method, std::vector<std::string> args) const {
    if (MakerAnalyticsPlugin::IsAndroid()) MakerAnalyticsPlugin::Invoke(_instanceName, method, std::move(args));
}

void Brisemetrics::DebugLog(const std::string& text) {
    if (DevelopmentBuild::IsDevelopmentBuild) Log::Info(text);
}

void Brisemetrics::EnableLog(bool enabled) {
    _logging = enabled;
    DebugLog(fmt::format("{0} EnableLog {1}", SdkName, enabled ? "True" : "False"));
    Call("setDebug", {enabled ? "true" : "false"});
}

void Brisemetrics::Init(const std::string& apiKey, const std::optional<std::string>& trackingId) {
    DebugLog(std::string(SdkName) + fmt::format(" library version: {0}", ClientLibraryVersion));
    // The tracking id is a device identifier: only whether there is one goes to the log, as with the key.
    DebugLog(fmt::format("{0} tracking id {1}", SdkName, trackingId && !trackingId->empty() ? "set" : "empty"));
    // The arguments below ask for the activity and the application before Call could make its own
    // platform check, hence the early return.
    if (!MakerAnalyticsPlugin::IsAndroid()) return;
    // A missing tracking id goes over as empty text, which keeps the argument count at three.
    Call("init", {MakerAnalyticsPlugin::CurrentActivity(), apiKey, trackingId.value_or("")});
    Call("enableForegroundTracking", {MakerAnalyticsPlugin::Application()});
}

std::string Brisemetrics::ToJson(const EventProperties* properties) {
    // A null pointer and any value that is not an object, such as an array, both give "{}", so the
    // plug-in gets an object text in every case.
    if (!properties || !properties->is_object()) return "{}";
    // -1 keeps the text on one line. The replace handler puts U+FFFD in place of invalid UTF-8,
    // where the default handler would throw and lose the event.
    return properties->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Brisemetrics::SendEvent(const std::string& eventName, const EventProperties* properties) {
    const std::string json = ToJson(properties);
    DebugLog(std::string(SdkName) + fmt::format(" sendEvent {0} with properties {1}", eventName, json));
    Call("logEvent", {eventName, json});
}

void Brisemetrics::SetAbProperties(const std::string& eventName, const EventProperties* properties) {
    Call("setAbProperties", {eventName, ToJson(properties)});
}

void Brisemetrics::RemoveAbProperties() {
    DebugLog(std::string(SdkName) + " Remove Ab Properties");
    Call("clearAbProperties");
}

void Brisemetrics::SetServer(const std::string& name) {
    DebugLog(fmt::format("BRISEMETRICS:  SetServer {0}", name));
    Call("setServer", {name});
}

void Brisemetrics::SetMinTimeBetweenSessionsMillis(int64_t ms) {
    DebugLog(fmt::format("BRISEMETRICS:  minTimeBetweenSessionsMillis {0}", ms));
    Call("setMinTimeBetweenSessionsMillis", {std::to_string(ms)});
}

void Brisemetrics::SetPrivacyRestrictionCoppa(bool enabled) {
    _coppa = enabled;
    if (enabled) {
        DebugLog(std::string(SdkName) + "COPPA enabled");
        Call("enableCoppaControl");
    } else {
        DebugLog(std::string(SdkName) + " disableCoppaControl");
        Call("disableCoppaControl");
    }
}

}  // namespace OrvantisSDK
