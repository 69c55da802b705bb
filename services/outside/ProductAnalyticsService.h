#pragma once
// The product-analytics service: creates the SDK's object under the facade, starts it with its key and
// registers the level and ad adapters. It starts first of all analytics services.
#include <climits>

#include "platform/core/Object.h"
#include "platform/sdk/ProductAnalyticsSdk.h"
#include "services/analytics/IAnalytics.h"
#include "services/IInitializable.h"
#include "services/Settings.h"

namespace OrvantisSDK {

class IAnalyticsAdsService;
class IAnalyticsGameService;
class Orvantis;

class ProductAnalyticsService final : public IInitializable, public IAnalytics {
public:
    static constexpr const char* AnalyticsName = ProductAnalyticsSdk::TemplateName;

    ProductAnalyticsService(const ProductAnalyticsSettings& settings, IAnalyticsAdsService* ads, IAnalyticsGameService* game,
                            Orvantis* host);
    int Priority() const override { return INT_MIN; }
    void Initialize(bool isTrackingEnabled) override;
    void SendEvent(const std::string& name, const EventProperties& properties) override;

private:
    ProductAnalyticsSettings _settings;
    IAnalyticsAdsService* _ads;
    IAnalyticsGameService* _game;
    Ref<Orvantis> _host;
};

}  // namespace OrvantisSDK
