#include "services/analytics/ProductAnalyticsReach.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/sdk/ProductAnalyticsSdk.h"

namespace OrvantisSDK {

ProductAnalyticsSdk* ProductAnalyticsOrDrop(std::string_view eventName) {
    static bool warned = false;  // main thread only, like every caller
    ProductAnalyticsSdk* sdk = ProductAnalyticsSdk::Instance();
    if (sdk) {
        warned = false;
        return sdk;
    }
    if (!warned) {
        warned = true;
        // Put together in place: the first event may come mid-fight (a soldier's grenade).
        char line[256];
        const auto written =
            fmt::format_to_n(line, sizeof line, "No product analytics in this run; its events are dropped (first: {0})", eventName);
        Log::Warning(std::string_view(line, std::min(written.size, sizeof line)));
    }
    return nullptr;
}

}  // namespace OrvantisSDK
