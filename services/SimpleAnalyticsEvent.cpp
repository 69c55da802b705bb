#include "services/SimpleAnalyticsEvent.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/sdk/ProductAnalyticsSdk.h"

void SimpleAnalyticsEvent::SendEvent(const std::string& name, const std::string& placement) {
    try {
        ProductAnalyticsSdk* sdk = ProductAnalyticsSdk::Instance();
        if (!sdk) {
            Log::Error("Analytics event not sent (no product analytics): " + name);
            return;
        }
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
