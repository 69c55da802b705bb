/*
 * Starts the product-analytics SDK, then registers the ad and level adapters with this service as
 * their sender. SendEvent does not keep the object made by Initialize but looks up the SDK's
 * instance on each call, then reports, flushes and logs the event.
 */
#include "services/outside/ProductAnalyticsService.h"

#include <memory>

#include "services/analytics/AbstractAnalyticsAdsWithCounters.h"
#include "services/analytics/AnalyticsGameService.h"
#include "services/analytics/ProductAnalyticsGame.h"
#include "services/Orvantis.h"
#include "services/outside/SdkObject.h"

namespace OrvantisSDK {

ProductAnalyticsService::ProductAnalyticsService(const ProductAnalyticsSettings& settings, IAnalyticsAdsService* ads,
                                                 IAnalyticsGameService* game, Orvantis* host)
    : _settings(settings), _ads(ads), _game(game), _host(host) {}

void ProductAnalyticsService::Initialize(bool isTrackingEnabled) {
    Orvantis::LogInfo(std::string("Initialize ") + AnalyticsName);
    auto* sdk = PlaceSdkObject<ProductAnalyticsSdk>(*this, _host.Get(), AnalyticsName);
    // The failure is already reported. Leaving here also means that no adapter is registered for
    // an SDK that never started.
    if (!sdk) return;
    sdk->SetLogging(Orvantis::IsExternalSdkInfoLogEnabled());
    sdk->Initialize(_settings.ApiKey);

    _ads->AddAnalyticsAdMediations(std::make_shared<AbstractAnalyticsAdMediations>(this));
    // Each ad type gets an adapter of its own, because the type is fixed when the adapter is
    // built.
    for (AdType t : {AdType::Banner, AdType::Interstitial, AdType::RewardedVideo})
        _ads->AddAnalyticsAds(std::make_shared<AbstractAnalyticsAdsWithCounters>(_game, this, t), t);
    _game->AddAnalyticsGame(std::make_shared<ProductAnalyticsGame>(_game, this));
    OnServiceInitialized.Invoke(this, InitializationStatus::Success);
}

void ProductAnalyticsService::SendEvent(const std::string& name, const EventProperties& properties) {
    // Blank names are dropped before the instance is looked up, so they cause no error message
    // either.
    if (name.find_first_not_of(" \t\r\n") == std::string::npos) return;
    ProductAnalyticsSdk* sdk = ProductAnalyticsSdk::Instance();
    if (!sdk) {
        Orvantis::LogError(std::string(AnalyticsName) + " has no instance; event " + name + " not sent");
        return;
    }
    sdk->ReportEvent(name, properties);
    // The buffer is sent after every event, so an event does not have to wait for later ones to
    // fill it.
    sdk->SendEventsBuffer();
    Orvantis::LogEvent(AnalyticsName, name, properties);
}

}  // namespace OrvantisSDK
