#include "services/analytics/ProductAnalyticsReach.h"

#include "platform/core/Log.h"
#include "platform/sdk/ProductAnalyticsSdk.h"

namespace OrvantisSDK {

ProductAnalyticsSdk* ProductAnalyticsOrDrop(const std::string& eventName) {
    static bool warned = false;  // main thread only, like every caller
    ProductAnalyticsSdk* sdk = ProductAnalyticsSdk::Instance();
    if (sdk) {
        warned = false;
        return sdk;
    }
    if (!warned) {
        warned = true;
        Log::Warning("No product analytics in this run; its events are dropped (first: " + eventName + ")");
    }
    return nullptr;
}

}  // namespace OrvantisSDK
