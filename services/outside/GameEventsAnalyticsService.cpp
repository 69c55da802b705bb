/*
 * Places the SDK's object, starts it and subscribes it to impressions, so revenue reaches the SDK
 * without passing through SendEvent. Each run of Initialize ends in one report: the failure raised
 * inside PlaceSdkObject or the success raised here.
 */
#include "services/outside/GameEventsAnalyticsService.h"

#include "services/Orvantis.h"
#include "services/OrvantisConstants.h"
#include "services/outside/SdkObject.h"

namespace OrvantisSDK {

// The mediation flags are read once, here; a later change to the advertising settings does not
// alter which impressions are followed.
GameEventsAnalyticsService::GameEventsAnalyticsService(const AnalyticsSettings&, const GameEventsAnalyticsSettings& settings,
                                                       const AdvertisingSettings& advertising, Orvantis* host)
    : _settings(settings),
      _mainMediation(advertising.IsMediationEnabled.Get()),
      _secondaryMediation(advertising.IsSecondaryMediationEnabled.Get()),
      _host(host) {}

void GameEventsAnalyticsService::Initialize(bool isTrackingEnabled) {
    Orvantis::LogInfo(std::string("Initialize ") + AnalyticsName);
    auto* sdk = PlaceSdkObject<GameEventsSdk>(*this, _host.Get(), AnalyticsName);
    // The failed start has already been logged and reported by PlaceSdkObject, so a second report
    // here would be a duplicate.
    if (!sdk) return;
    sdk->SetEnabledInfoLog(Orvantis::IsExternalSdkInfoLogEnabled());
    sdk->Initialize();
    // The two subscriptions are independent, and with neither switched on the start still counts
    // as a success.
    if (_mainMediation) sdk->SubscribeImpressions(OrvantisConstants::MediationServiceName);
    if (_secondaryMediation) sdk->SubscribeImpressions(OrvantisConstants::SecondaryMediationServiceName);
    OnServiceInitialized.Invoke(this, InitializationStatus::Success);
}

void GameEventsAnalyticsService::SendEvent(const std::string& name, const EventProperties&) {
    Orvantis::LogError(std::string(AnalyticsName) + ": sending events is not supported");
}

}  // namespace OrvantisSDK
