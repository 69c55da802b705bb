#include "services/outside/GameEventsAnalyticsService.h"

#include "services/EngineResourcesUtility.h"
#include "services/Orvantis.h"
#include "services/OrvantisConstants.h"

namespace OrvantisSDK {

GameEventsAnalyticsService::GameEventsAnalyticsService(const AnalyticsSettings&, const GameEventsAnalyticsSettings& settings,
                                                       const AdvertisingSettings& advertising, Orvantis* host)
    : _settings(settings),
      _mainMediation(advertising.IsMediationEnabled.Get()),
      _secondaryMediation(advertising.IsSecondaryMediationEnabled.Get()),
      _host(host) {}

void GameEventsAnalyticsService::Initialize(bool isTrackingEnabled) {
    Orvantis::LogInfo(std::string("Initialize ") + AnalyticsName);
    Orvantis* host = _host.Get();
    auto* sdk = EngineResourcesUtility::LoadAndInstantiateTemplate<GameEventsSdk>(GameEventsSdk::TemplateName,
                                                                                  host ? host->transform() : nullptr);
    // Without its object the SDK never started: that is a failed start, not a success.
    if (!sdk) {
        Orvantis::LogError(std::string(AnalyticsName) + " object does not exist");
        OnServiceInitialized.Invoke(this, InitializationStatus::Failed);
        return;
    }
    if (!host) DontDestroyOnLoad(sdk->gameObject());
    sdk->SetEnabledInfoLog(Orvantis::IsExternalSdkInfoLogEnabled());
    sdk->Initialize();
    if (_mainMediation) sdk->SubscribeImpressions(OrvantisConstants::MediationServiceName);
    if (_secondaryMediation) sdk->SubscribeImpressions(OrvantisConstants::SecondaryMediationServiceName);
    OnServiceInitialized.Invoke(this, InitializationStatus::Success);
}

void GameEventsAnalyticsService::SendEvent(const std::string& name, const EventProperties&) {
    Orvantis::LogError(std::string(AnalyticsName) + ": sending events is not supported");
}

}  // namespace OrvantisSDK
