#include "services/SimpleAnalyticsEvent.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/sdk/ProductAnalyticsSdk.h"
#include "services/analytics/ProductAnalyticsReach.h"

void SimpleAnalyticsEvent::SendEvent(const std::string& name, const std::string& placement) {
    try {
        ProductAnalyticsSdk* sdk = OrvantisSDK::ProductAnalyticsOrDrop(name);
        if (!sdk) return;
        if (placement.empty())
            sdk->ReportEvent(name);
        else
            sdk->ReportEvent(name, nlohmann::ordered_json{{"placement", placement}});
        Log::Info("Analytics event " + name + (placement.empty() ? std::string() : " placement " + placement));
    } catch (const std::exception& e) {
        Log::Error(std::string("Analytics event failed: ") + name + ": " + e.what());
    } catch (...) {
        Log::Error("Analytics event failed: " + name);
    }
}
