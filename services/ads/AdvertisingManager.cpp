/*
 * Turns show, hide and lock requests into calls on the banner, interstitial and rewarded
 * controllers, and forwards their events as its own. A full-screen request has to pass the network
 * test, the lock and on-screen checks and the controller's availability check. A banner request is
 * stored in _bannerWanted instead, and UpdateBannerVisibility decides again whether the banner may
 * be up after a lock change, a banner load or the end of a full-screen ad. The controllers receive
 * their services in Initialize, so that call comes before any show.
 */
#include "services/ads/AdvertisingManager.h"

#include <algorithm>

#include "platform/core/Os.h"

namespace OrvantisSDK {

AdvertisingManager::AdvertisingManager() {
    _lockReasons[AdType::Banner];
    _lockReasons[AdType::Interstitial];
    _lockReasons[AdType::RewardedVideo];
    Relay(_interstitial);
    Relay(_rewarded);
    Relay(_banner);
    // Points at the member fallback, so _analytics is usable even before Initialize has run.
    _analytics = &_noAnalytics;
}

// Wires one controller's events to the manager's own. The listeners hold this, so the manager must
// stay at the same address once it is constructed.
template <class C>
void AdvertisingManager::Relay(C& c) {
    // A banner load refreshes visibility before the event is passed on, so a banner that was
    // wanted while none could be shown gets its chance as soon as one has loaded.
    c.OnAdRespond.AddListener([this](AdActionParamsPtr r) {
        if (r->AdType() == AdType::Banner && r->ActionResultType() == AdActionResultType::Success) UpdateBannerVisibility();
        OnAdRespond.Invoke(r);
    });
    c.OnAdTryShow.AddListener([this](AdActionParamsPtr r) { OnAdTryShow.Invoke(r); });
    c.OnAdOpened.AddListener([this](AdActionParamsPtr r) { OnAdOpened.Invoke(r); });
    c.OnAdClosed.AddListener([this](AdActionParamsPtr r) {
        // The banner comes back after a full-screen ad.
        if (r->AdType() == AdType::RewardedVideo || r->AdType() == AdType::Interstitial) UpdateBannerVisibility();
        OnAdClosed.Invoke(r);
    });
    c.OnAdClick.AddListener([this](AdActionParamsPtr r) { OnAdClicked.Invoke(r); });
    c.OnAdsFullyWatch.AddListener([this](AdActionParamsPtr r) { OnAdsFullyWatch.Invoke(r); });
}

void AdvertisingManager::Initialize(const AdvertisingManagerSettings& settings) {
    _analytics = settings.AnalyticsAdsService ? settings.AnalyticsAdsService : &_noAnalytics;
    std::vector<IAdvertisingService*> services;
    // Null entries and services that do not support the platform are dropped here, so neither the
    // controllers nor the initializer see them.
    for (IAdvertisingService* s : settings.AdServices)
        if (s && s->IsSupportedByCurrentPlatform()) services.push_back(s);
    _interstitial.Initialize(services, _analytics);
    _banner.Initialize(services, _analytics);
    _rewarded.Initialize(services, _analytics);
    // The listeners go on before ServicesInitializer::Initialize is called, so a result reported
    // during that call still reaches analytics.
    for (IAdvertisingService* s : services) {
        _analytics->SendMediationInit(s->ServiceName(), s->ServiceVersion());
        s->OnServiceInitialized.AddListener([this, s](IInitializable*, InitializationStatus status) {
            if (status == InitializationStatus::Success) _analytics->SendMediationInitSuccess(s->ServiceName());
            if (status == InitializationStatus::Failed) _analytics->SendMediationInitFail(s->ServiceName());
        });
    }
    std::vector<IInitializable*> list(services.begin(), services.end());
    ServicesInitializer::Initialize(list, settings.IsTrackingEnabled);
}

void AdvertisingManager::AvailableServicesOnCollectionChanged(IInitializable* service, CollectionChange change) {
    auto* ad = dynamic_cast<IAdvertisingService*>(service);
    if (!ad) return;
    // typeid on the object yields its concrete class, which is the key GetService looks up. Asking
    // GetService for an interface or base class therefore finds no entry.
    const std::type_index key(typeid(*ad));
    if (change == CollectionChange::Add)
        _servicesByType[key] = ad;
    else
        _servicesByType.erase(key);
}

bool AdvertisingManager::TypeCheck(AdType adType, const std::string& placement) {
    // A full-screen ad on screen blocks all types, banners included, and a single remaining lock
    // reason blocks its own type. The checks below get nullptr because only the yes or no matters
    // here, not which module has the ad.
    if (IsFullScreenAdShowing() || !_lockReasons[adType].empty()) return false;
    switch (adType) {
        case AdType::RewardedVideo: return _rewarded.IsRewardedVideoAvailable(nullptr, placement);
        case AdType::Interstitial: return _interstitial.IsInterstitialAvailable(nullptr, placement);
        case AdType::Banner: return _banner.IsBannerAvailable(nullptr);
        default: return false;
    }
}

bool AdvertisingManager::IsAdTypeAvailable(AdType adType, const std::string& placement) {
    switch (adType) {
        case AdType::RewardedVideo:
        case AdType::Interstitial:
            if (!Os::InternetReachable()) return false;
            return TypeCheck(adType, placement);
        case AdType::Banner: return TypeCheck(adType, placement);
        default:
            Orvantis::LogError(ToString(adType) + " is not implemented!");
            return false;
    }
}

std::string AdvertisingManager::GetPlacementForAdType(AdType adType) const {
    switch (adType) {
        case AdType::RewardedVideo: return _rewarded.AdvertisingPlacement;
        case AdType::Interstitial: return _interstitial.AdvertisingPlacement;
        case AdType::Banner: return _banner.AdvertisingPlacement;
        default:
            Orvantis::LogError(ToString(adType) + " is not implemented!");
            return {};
    }
}

void AdvertisingManager::TryShowAdByModule(AdType adType, const std::string& placement, AdResultCallback callback) {
    if (adType == AdType::Banner) {
        // The wish is kept, so the banner appears as soon as it can; banners do not need the network test,
        // and one request shows it once and answers once.
        ShowAdByModule(adType, placement, std::move(callback));
        return;
    }
    // IsAdTypeAvailable tests the network too, but it only returns false. Testing here first lets
    // the caller receive NoInternet instead of NotAvailable.
    if (!Os::InternetReachable()) {
        if (callback) callback(AdActionResultType::NoInternet);
        return;
    }
    if (!IsAdTypeAvailable(adType, placement)) {
        if (callback) callback(AdActionResultType::NotAvailable);
        return;
    }
    ShowAdByModule(adType, placement, std::move(callback));
}

void AdvertisingManager::ShowAdByModule(AdType adType, const std::string& placement, AdResultCallback callback) {
    switch (adType) {
        case AdType::RewardedVideo:
            // Goes straight to the controller and leaves _bannerWanted alone, so the refresh on
            // closing can bring the banner back. TryHideAdByModule would clear the wish.
            _banner.HideBanner(nullptr);
            _rewarded.ShowVideo(placement, std::move(callback));
            break;
        case AdType::Interstitial:
            _banner.HideBanner(nullptr);
            _interstitial.ShowInterstitial(placement, std::move(callback));
            break;
        case AdType::Banner:
            _banner.AdvertisingPlacement = placement;
            // Must be set before the refresh, which hides the banner when the flag is false.
            _bannerWanted = true;
            UpdateBannerVisibility(std::move(callback));
            break;
        default: Orvantis::LogError(ToString(adType) + " is not implemented!"); break;
    }
}

// Brings the banner in line with the current state and can be repeated: ShowBanner does not show
// again while one is up, and HideBanner changes nothing when none is. For example, with the wish
// set and one lock reason present, TypeCheck returns false and the banner is hidden; once UnlockAd
// removes that reason, its refresh shows the banner if a module has one and no full-screen ad is
// up.
void AdvertisingManager::UpdateBannerVisibility(AdResultCallback callback) {
    if (_bannerWanted && IsAdTypeAvailable(AdType::Banner, _banner.AdvertisingPlacement))
        _banner.ShowBanner(_banner.AdvertisingPlacement, std::move(callback));
    else
        _banner.HideBanner(nullptr);
}

void AdvertisingManager::TryHideAdByModule(AdType adType, AdResultCallback callback) {
    switch (adType) {
        case AdType::Banner:
            // Cleared so that a later load, unlock or full-screen close does not bring the banner
            // back.
            _bannerWanted = false;
            _banner.HideBanner(std::move(callback));
            break;
        case AdType::RewardedVideo: _rewarded.HideRewardedVideo(std::move(callback)); break;
        case AdType::Interstitial: _interstitial.HideInterstitial(std::move(callback)); break;
        default: Orvantis::LogError(ToString(adType) + " is not implemented!"); break;
    }
}

void AdvertisingManager::LockAd(AdType adType, const std::string& reason) {
    // Repeated reasons are kept, so two locks with "shop" need two unlocks with "shop". A
    // full-screen ad already on screen is not closed; the lock only affects later availability
    // checks.
    _lockReasons[adType].push_back(reason);
    if (adType == AdType::Banner) UpdateBannerVisibility();
}

void AdvertisingManager::UnlockAd(AdType adType, const std::string& reason) {
    auto& reasons = _lockReasons[adType];
    auto it = std::find(reasons.begin(), reasons.end(), reason);
    // Removes one matching entry, and an unknown reason leaves the list as it was. The type stays
    // locked while other entries remain.
    if (it != reasons.end()) reasons.erase(it);
    if (adType == AdType::Banner) UpdateBannerVisibility();
}

void AdvertisingManager::ValidateIntegration() {
    if (AvailableServices().empty()) {
        Orvantis::LogError("Empty list of available advertising services!");
        return;
    }
    for (IInitializable* s : AvailableServices()) {
        auto* ad = dynamic_cast<IAdvertisingService*>(s);
        // The list holds plain IInitializable pointers, so entries that are not advertising
        // services are skipped.
        if (!ad) continue;
        Orvantis::LogInfo("Start validating integration for " + ad->ServiceName());
        ad->ValidateIntegration();
    }
}

}  // namespace OrvantisSDK
