/*
 * Declares a scene component that is also an advertising service and the owner of its ad modules.
 * The accessors hand out plain pointers that remain valid only while the service lives.
 */
#pragma once
// The advertising service backed by the ad-mediation SDK. Lives on an object kept across scenes, which
// also hosts its modules' waits.
#include <memory>

#include "platform/sdk/AdsSdk.h"
#include "platform/core/Object.h"
#include "services/ads/IAdvertisingService.h"
#include "services/Settings.h"

namespace OrvantisSDK {

class MediationRewardedVideoModule;
class MediationInterstitialModule;
class MediationBannerModule;

class MediationAdvertisingService final : public SceneComponent, public IAdvertisingService {
public:
    MediationAdvertisingService();
    ~MediationAdvertisingService() override;
    void Setup(const MediationSdkSettings& mediation, const AdvertisingSettings& advertising,
               std::shared_ptr<ISocialAdsAdapter> socialAdsAdapter = nullptr);
    // Null when Setup was given no adapter.
    ISocialAdsAdapter* SocialAdsAdapter() const { return _socialAdsAdapter.get(); }

    bool IsSupportedByCurrentPlatform() const override { return AdsSdk::IsSupportedByCurrentPlatform(); }
    std::string ServiceName() const override;
    std::string ServiceVersion() const override { return "1.0.0-sim"; }
    std::vector<EventAdsImplementor*> SupportedAdsModules() const override;
    void ValidateIntegration() override;
    int Priority() const override { return 0; }
    void Initialize(bool isTrackingEnabled) override;
    std::string ServiceTypeName() const override { return "MediationAdvertisingService"; }
    // Stays false until the SDK reports success, so calling Initialize is not enough to make it
    // true.
    bool IsSdkInitialized() const { return _initialized; }

    // This and the next two accessors return null before Setup and for ad types disabled in the
    // advertising settings.
    MediationRewardedVideoModule* RewardedVideo() const { return _rewarded.get(); }
    MediationInterstitialModule* Interstitial() const { return _interstitial.get(); }
    MediationBannerModule* Banner() const { return _banner.get(); }

    void OnDestroy() override;

private:
    void OnSdkInitialized(const AdsSdk::SdkConfiguration& config);
    // A copy taken in Setup, so later changes to the caller's settings have no effect here.
    MediationSdkSettings _mediation;
    std::shared_ptr<ISocialAdsAdapter> _socialAdsAdapter;
    std::unique_ptr<MediationRewardedVideoModule> _rewarded;
    std::unique_ptr<MediationInterstitialModule> _interstitial;
    std::unique_ptr<MediationBannerModule> _banner;
    bool _initialized = false;
};

}  // namespace OrvantisSDK
