#pragma once
// The attribution service: starts the SDK with its developer key and app id, switches on its ad-revenue
// connector, and registers the milestone ad adapter and the level adapter.
#include "platform/core/Object.h"
#include "platform/sdk/AttributionSdk.h"
#include "services/analytics/IAnalytics.h"
#include "services/IInitializable.h"
#include "services/Settings.h"

namespace OrvantisSDK {

class IAnalyticsAdsService;
class IAnalyticsGameService;
class Orvantis;

class AttributionAnalyticsService final : public IInitializable, public IAnalytics {
public:
    static constexpr const char* AnalyticsName = AttributionSdk::Name;

    AttributionAnalyticsService(const AttributionSettings& settings, IAnalyticsAdsService* ads, IAnalyticsGameService* game,
                                Orvantis* host);
    int Priority() const override { return -1; }
    void Initialize(bool isTrackingEnabled) override;
    void SendEvent(const std::string& name, const EventProperties& properties) override;

    // Each value by its text form; none gives an empty dictionary.
    static AttributionSdk::TextDictionary ToText(const EventProperties& properties);

private:
    AttributionSettings _settings;
    IAnalyticsAdsService* _ads;
    IAnalyticsGameService* _game;
    Ref<Orvantis> _host;
};

}  // namespace OrvantisSDK
