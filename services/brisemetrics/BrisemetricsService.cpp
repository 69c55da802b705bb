/*
 * Starts the default client, then gives the ad and level services adapters that report back
 * through this object. An event runs from such a service to an adapter, into SendEvent, and on to
 * the client and the event log. Adapters receive this object as a plain pointer, so it must
 * outlive their use of it.
 */
#include "services/brisemetrics/BrisemetricsService.h"

#include <memory>

#include "services/analytics/AbstractAnalyticsAdsWithCounters.h"
#include "services/analytics/AnalyticsGameService.h"
#include "services/analytics/BrisemetricsGame.h"
#include "services/brisemetrics/Brisemetrics.h"
#include "services/MainThreadDispatcher.h"
#include "services/Orvantis.h"

namespace OrvantisSDK {
namespace {
// The maker-side ad adapter hands impression reports to the main thread: the banner's arrive from the
// mediation SDK's callback.
class BrisemetricsAnalyticsAds final : public AbstractAnalyticsAdsWithCounters,
                                       public std::enable_shared_from_this<BrisemetricsAnalyticsAds> {
public:
    using AbstractAnalyticsAdsWithCounters::AbstractAnalyticsAdsWithCounters;
    void SendAdImpressionReceived(const AdActionParamsPtr& r) override {
        // The weak pointer lets the adapter go while a report is still queued; the task then does
        // nothing. weak_from_this needs a shared owner, which make_shared in Initialize provides.
        std::weak_ptr<BrisemetricsAnalyticsAds> self = weak_from_this();
        MainThreadDispatcher::Enqueue([self, r] {
            if (auto s = self.lock()) s->AbstractAnalyticsAdsWithCounters::SendAdImpressionReceived(r);
        });
    }
};
}  // namespace

BrisemetricsService::BrisemetricsService(const BrisemetricsSettings& settings, IAnalyticsAdsService* ads,
                                         IAnalyticsGameService* game, UserIdSource userId)
    : _settings(settings), _ads(ads), _game(game), _userId(std::move(userId)) {}

// Meant to run once: a second run would create new adapters, and AddAnalyticsGame, which compares
// pointers, would accept the new one and send level events twice.
void BrisemetricsService::Initialize(bool isTrackingEnabled) {
    Orvantis::LogInfo("Initialize Brisemetrics");
    _client = Brisemetrics::Instance();
    // Server, log switch and COPPA state are set ahead of Init, so they are in place when the
    // plug-in starts.
    _client->SetServer(_settings.PlatformServerName());
    _client->EnableLog(Orvantis::IsExternalSdkInfoLogEnabled());
    _client->SetPrivacyRestrictionCoppa(false);
    // The user id is fetched now, not at construction. An empty source means no tracking id;
    // calling it would throw.
    _client->Init(_settings.PlatformApiKey(), _userId ? std::optional<std::string>(_userId()) : std::nullopt);

    _ads->AddAnalyticsAdMediations(std::make_shared<AbstractAnalyticsAdMediations>(this));
    // The type is passed twice: once to tell the adapter what it reports on, once to file it under
    // that type.
    for (AdType t : {AdType::Banner, AdType::Interstitial, AdType::RewardedVideo})
        _ads->AddAnalyticsAds(std::make_shared<BrisemetricsAnalyticsAds>(_game, this, t), t);
    _game->AddAnalyticsGame(std::make_shared<BrisemetricsGame>(_game, this));
    OnServiceInitialized.Invoke(this, InitializationStatus::Success);
}

void BrisemetricsService::SendEvent(const std::string& name, const EventProperties& properties) {
    // An event can come before Initialize; it then goes to the same default client that Initialize
    // would pick.
    if (!_client) _client = Brisemetrics::Instance();
    _client->SendEvent(name, &properties);
    Orvantis::LogEvent(AnalyticsName, name, properties);
}

void BrisemetricsService::SetAbProperties(const std::string& eventName, const EventProperties& properties) {
    Brisemetrics::Instance()->SetAbProperties(eventName, &properties);
}
void BrisemetricsService::RemoveAbProperties() { Brisemetrics::Instance()->RemoveAbProperties(); }
void BrisemetricsService::SetMinTimeBetweenSessionsMillis(int64_t ms) { Brisemetrics::Instance()->SetMinTimeBetweenSessionsMillis(ms); }

}  // namespace OrvantisSDK
