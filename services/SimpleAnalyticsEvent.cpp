#include "services/SimpleAnalyticsEvent.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/sdk/AnalyticsSdk.h"

void SimpleAnalyticsEvent::SendEvent(const std::string& name, const std::string& placement) {
    try {
        if (placement.empty())
            AnalyticsSdk::ReportEvent(name);
        else
            AnalyticsSdk::ReportEvent(name, nlohmann::ordered_json{{"placement", placement}});
        Log::Info("Analytics event " + name + (placement.empty() ? std::string() : " placement " + placement));
    } catch (const std::exception& e) {
        Log::Error(std::string("Analytics event failed: ") + name + ": " + e.what());
    } catch (...) {
        Log::Error("Analytics event failed: " + name);
    }
}
