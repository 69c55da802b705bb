#include "services/SimpleAnalyticsEvent.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/sdk/ProductAnalyticsSdk.h"

void SimpleAnalyticsEvent::SendEvent(const std::string& name, const std::string& placement) {
    ProductAnalyticsSdk* sdk = ProductAnalyticsSdk::Instance();
    if (!sdk) {
        // Without the product analytics SDK (no consent yet, or a build without it) the event goes nowhere.
        Log::Info("Analytics event " + name + " not sent: no product analytics");
        return;
    }
    try {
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
