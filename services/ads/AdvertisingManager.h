/*
 * Declares the manager and the settings its Initialize takes. Callers go through the Try methods
 * and the lock calls; the private steps behind them share the controllers, the lock lists and the
 * banner wish. Services enter the type map through the collection-change override and are read
 * back with GetService.
 */
#pragma once
// The single authority over ads: availability (network, a full-screen ad on screen, locks), showing and
// hiding through the per-type controllers, and one merged stream of their reports.
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "services/ads/BannerController.h"
#include "services/ads/InterstitialController.h"
#include "services/ads/RewardedVideoController.h"
#include "services/ServicesInitializer.h"

namespace OrvantisSDK {

struct AdvertisingManagerSettings {
    bool IsTrackingEnabled = false;
    // Not owned. The manager keeps these pointers in its listeners, so the services must live as
    // long as those can fire.
    std::vector<IAdvertisingService*> AdServices;
    // May be null, in which case the manager uses its own _noAnalytics.
    IAnalyticsAdsService* AnalyticsAdsService = nullptr;
};

class AdvertisingManager final : public ServicesInitializer {
public:
    AdvertisingManager();
    AdEvent OnAdRespond, OnAdTryShow, OnAdOpened, OnAdClosed, OnAdClicked, OnAdsFullyWatch;

    void Initialize(const AdvertisingManagerSettings& settings);
    bool IsAdTypeAvailable(AdType adType, const std::string& placement);
    std::string GetPlacementForAdType(AdType adType) const;
    void TryShowAdByModule(AdType adType, const std::string& placement, AdResultCallback callback);
    void TryHideAdByModule(AdType adType, AdResultCallback callback);
    void LockAd(AdType adType, const std::string& reason);
    void UnlockAd(AdType adType, const std::string& reason);
    void ValidateIntegration();
    bool IsFullScreenAdShowing() const { return _interstitial.IsShowing || _rewarded.IsShowing; }
    // Tells what was asked for, not what is on screen: it stays true while a lock or a full-screen
    // ad keeps the banner hidden.
    bool IsBannerWanted() const { return _bannerWanted; }
    template <class T>
    T* GetService() const {
        // Gives null when no service of exactly class T is registered at the moment.
        auto it = _servicesByType.find(std::type_index(typeid(T)));
        return it == _servicesByType.end() ? nullptr : dynamic_cast<T*>(it->second);
    }

    RewardedVideoController& Rewarded() { return _rewarded; }
    InterstitialController& Interstitial() { return _interstitial; }
    BannerController& Banner() { return _banner; }

protected:
    void AvailableServicesOnCollectionChanged(IInitializable* service, CollectionChange change) override;

private:
    bool TypeCheck(AdType adType, const std::string& placement);
    void ShowAdByModule(AdType adType, const std::string& placement, AdResultCallback callback);
    void UpdateBannerVisibility(AdResultCallback callback = nullptr);
    // Defined in the .cpp, where the constructor instantiates it for the three controllers.
    template <class C>
    void Relay(C& controller);

    InterstitialController _interstitial;
    RewardedVideoController _rewarded;
    BannerController _banner;
    // A type is blocked while its list is not empty.
    std::map<AdType, std::vector<std::string>> _lockReasons;
    bool _bannerWanted = false;
    std::map<std::type_index, IAdvertisingService*> _servicesByType;
    IAnalyticsAdsService* _analytics = nullptr;
    NullAnalyticsAdsService _noAnalytics;
};

}  // namespace OrvantisSDK
