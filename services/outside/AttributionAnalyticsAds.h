#pragma once
// The attribution back end's ad adapter: milestone events for the fifth and tenth rewarded video and the
// fifth, tenth and fifteenth interstitial ever watched, and the ad revenue of each impression.
#include "services/analytics/AbstractAnalyticsAds.h"

namespace OrvantisSDK {

class AttributionAnalyticsAds final : public AbstractAnalyticsAds {
public:
    static constexpr const char* Currency = "USD";
    using AbstractAnalyticsAds::AbstractAnalyticsAds;
    void SendAdFullyWatched(const AdActionParamsPtr& r) override;
    void SendAdImpressionReceived(const AdActionParamsPtr& r) override;
};

}  // namespace OrvantisSDK
