/*
 * Connects the ad-mediation SDK to the service interface. Setup stores the settings and creates a
 * module for each enabled ad type, Initialize configures and starts the SDK, and OnSdkInitialized
 * reports the outcome and sets up the modules on success. Setup has to come before Initialize,
 * which reads the key and the modules it left.
 */
#include "services/ads/MediationAdvertisingService.h"

#include "platform/store/Preferences.h"
#include "services/ads/MediationBannerModule.h"
#include "services/ads/MediationInterstitialModule.h"
#include "services/ads/MediationRewardedVideoModule.h"
#include "services/Orvantis.h"
#include "services/OrvantisConstants.h"
#include "services/consent/PrivacyPolicyConstants.h"

namespace OrvantisSDK {

// Both are defined here because the header only forward-declares the module classes, and
// destroying a unique_ptr needs the complete type.
MediationAdvertisingService::MediationAdvertisingService() = default;
MediationAdvertisingService::~MediationAdvertisingService() = default;

std::string MediationAdvertisingService::ServiceName() const { return OrvantisConstants::MediationServiceName; }

void MediationAdvertisingService::Setup(const MediationSdkSettings& mediation, const AdvertisingSettings& advertising,
                                       std::shared_ptr<ISocialAdsAdapter> socialAdsAdapter) {
    _mediation = mediation;
    _socialAdsAdapter = std::move(socialAdsAdapter);
    // The service passes itself twice, as the advertising service and as the host object for the
    // module. A disabled type leaves its pointer null, which the other methods check for.
    if (advertising.IsAdTypeEnabled(AdType::RewardedVideo)) _rewarded = std::make_unique<MediationRewardedVideoModule>(this, this);
    if (advertising.IsAdTypeEnabled(AdType::Interstitial)) _interstitial = std::make_unique<MediationInterstitialModule>(this, this);
    if (advertising.IsAdTypeEnabled(AdType::Banner)) _banner = std::make_unique<MediationBannerModule>(this, this);
}

// The returned pointers stay owned by this service.
std::vector<EventAdsImplementor*> MediationAdvertisingService::SupportedAdsModules() const {
    std::vector<EventAdsImplementor*> out;
    if (_rewarded) out.push_back(_rewarded.get());
    if (_interstitial) out.push_back(_interstitial.get());
    if (_banner) out.push_back(_banner.get());
    return out;
}

void MediationAdvertisingService::Initialize(bool isTrackingEnabled) {
    // The SDK is told what the player actually answered: consent only once the privacy popup was accepted.
    const bool consent = PreferenceStore::GetInt(PrivacyPolicyConstants::GdprKey, 0) != 0;
    // With no stored answer the preference reads 0, so consent is false. The privacy flags and the
    // key are set before AdsSdk::Initialize starts the SDK.
    AdsSdk::SetHasUserConsent(consent);
    AdsSdk::SetIsAgeRestrictedUser(false);
    AdsSdk::SetDoNotSell(false);
    AdsSdk::SetSdkKey(_mediation.SdkKey);
    AdsSdk::SetVerboseLogging(Orvantis::IsExternalSdkInfoLogEnabled());
    AdsSdk::SetCreativeDebuggerEnabled(false);
    // Gathers unit ids only for modules that exist and have settings, so disabled ad types are not
    // passed to the SDK.
    std::vector<std::string> units;
    for (EventAdsImplementor* m : SupportedAdsModules())
        if (const AdModuleSettings* s = _mediation.GetAdModuleSettingsForAdType(m->AdType())) units.push_back(s->AndroidAdUnitId);
    // The SDK may answer after this object is gone. The callback holds a Ref and does nothing when
    // it yields null.
    Ref<MediationAdvertisingService> self(this);
    AdsSdk::Initialize(units, [self](AdsSdk::SdkConfiguration config) {
        if (auto* s = self.Get()) s->OnSdkInitialized(config);
    });
}

void MediationAdvertisingService::OnSdkInitialized(const AdsSdk::SdkConfiguration& config) {
    _initialized = config.isSuccessfullyInitialized;
    // Listeners hear the result before the modules are set up, so on success they run ahead of
    // each InitializeModule call. On failure the modules are left uninitialized.
    OnServiceInitialized.Invoke(this, _initialized ? InitializationStatus::Success : InitializationStatus::Failed);
    if (!_initialized) return;
    if (_rewarded) _rewarded->InitializeModule(_mediation);
    if (_interstitial) _interstitial->InitializeModule(_mediation);
    if (_banner) _banner->InitializeModule(_mediation);
}

void MediationAdvertisingService::ValidateIntegration() {
    if (!_initialized) {
        Orvantis::LogWarning(ServiceName() + " is not initialized yet.");
        return;
    }
    AdsSdk::ShowMediationDebugger();
}

// The modules' SDK listeners capture the modules, which die with this service, so they are removed
// here.
void MediationAdvertisingService::OnDestroy() {
    if (_rewarded) _rewarded->Unsubscribe();
    if (_interstitial) _interstitial->Unsubscribe();
    if (_banner) _banner->Unsubscribe();
}

}  // namespace OrvantisSDK
