/*
 * Reports a named game event to the product-analytics SDK and then logs it. Without an SDK from
 * ProductAnalyticsOrDrop it returns before building anything.
 */
#include "services/SimpleAnalyticsEvent.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/sdk/ProductAnalyticsSdk.h"
#include "services/analytics/ProductAnalyticsReach.h"

void SimpleAnalyticsEvent::SendEvent(std::string_view name, std::string_view placement) {
    try {
        ProductAnalyticsSdk* sdk = OrvantisSDK::ProductAnalyticsOrDrop(name);
        if (!sdk) return;
        // The strings are built inside the try block, so a failed allocation is also caught and
        // logged.
        const std::string event(name);
        if (placement.empty())
            sdk->ReportEvent(event);
        else
            sdk->ReportEvent(event, nlohmann::ordered_json{{"placement", std::string(placement)}});
        // Logged after the report, so an event whose report threw appears only as an error.
        if (placement.empty()) Log::Infof("Analytics event {0}", name);
        else Log::Infof("Analytics event {0} placement {1}", name, placement);
    } catch (const std::exception& e) {
        Log::Errorf("Analytics event failed: {0}: {1}", name, e.what());
    } catch (...) {
        Log::Errorf("Analytics event failed: {0}", name);
    }
}
