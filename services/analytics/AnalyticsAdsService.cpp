#include "services/analytics/AnalyticsAdsService.h"

#include <algorithm>
#include <stdexcept>

#include "platform/store/Preferences.h"
#include "services/Orvantis.h"

namespace OrvantisSDK {

void AnalyticsAdsService::AddAnalyticsAdMediations(std::shared_ptr<IAnalyticsAdMediations> adapter) {
    if (!adapter || std::find(_mediations.begin(), _mediations.end(), adapter) != _mediations.end()) return;
    _mediations.push_back(std::move(adapter));
}

void AnalyticsAdsService::AddAnalyticsAds(std::shared_ptr<IAnalyticsAds> adapter, AdType adType) {
    if (!adapter) return;
    auto& set = _ads[adType];
    if (std::find(set.begin(), set.end(), adapter) == set.end()) set.push_back(std::move(adapter));
}

int AnalyticsAdsService::RewardedVideoWatchedCount() { return PreferenceStore::GetInt(RewardedVideoCountKey, 0); }
void AnalyticsAdsService::RewardedVideoWatchedCount(int value) { PreferenceStore::SetInt(RewardedVideoCountKey, value); }
int AnalyticsAdsService::InterstitialWatchedCount() { return PreferenceStore::GetInt(InterstitialVideoCountKey, 0); }
void AnalyticsAdsService::InterstitialWatchedCount(int value) { PreferenceStore::SetInt(InterstitialVideoCountKey, value); }

int AnalyticsAdsService::GetFullViewsCount(AdType adType) const {
    if (adType == AdType::RewardedVideo) return RewardedVideoWatchedCount();
    if (adType == AdType::Interstitial) return InterstitialWatchedCount();
    const std::string message = "Counting full AdType(" + ToString(adType) + ") views not implemented";
    Orvantis::LogError(message);
    throw std::invalid_argument(message);
}

// An adapter that throws is logged; the others still hear the report.
template <class F>
void AnalyticsAdsService::ForType(const AdActionParamsPtr& r, F&& f) {
    if (!r) return;
    auto it = _ads.find(r->AdType());
    if (it == _ads.end()) return;
    for (auto& a : std::vector(it->second)) {
        try {
            f(*a);
        } catch (const std::exception& e) {
            Orvantis::LogError(std::string("Ad analytics failed: ") + e.what());
        }
    }
}

template <class F>
void AnalyticsAdsService::ForMediations(F&& f) {
    for (auto& a : std::vector(_mediations)) {
        try {
            f(*a);
        } catch (const std::exception& e) {
            Orvantis::LogError(std::string("Mediation analytics failed: ") + e.what());
        }
    }
}

void AnalyticsAdsService::SendAdRequested(const AdActionParamsPtr& r) { ForType(r, [&](IAnalyticsAds& a) { a.SendAdRequested(r); }); }
void AnalyticsAdsService::SendAdLoaded(const AdActionParamsPtr& r) { ForType(r, [&](IAnalyticsAds& a) { a.SendAdLoaded(r); }); }
void AnalyticsAdsService::SendAdLoadFailed(const AdActionParamsPtr& r) { ForType(r, [&](IAnalyticsAds& a) { a.SendAdLoadFailed(r); }); }
void AnalyticsAdsService::SendAdTryShow(const AdActionParamsPtr& r) { ForType(r, [&](IAnalyticsAds& a) { a.SendAdTryShow(r); }); }
void AnalyticsAdsService::SendAdShow(const AdActionParamsPtr& r) { ForType(r, [&](IAnalyticsAds& a) { a.SendAdShow(r); }); }
void AnalyticsAdsService::SendAdShowFailed(const AdActionParamsPtr& r) { ForType(r, [&](IAnalyticsAds& a) { a.SendAdShowFailed(r); }); }
void AnalyticsAdsService::SendAdNeeded(const AdActionParamsPtr& r) { ForType(r, [&](IAnalyticsAds& a) { a.SendAdNeeded(r); }); }
void AnalyticsAdsService::SendAdClosed(const AdActionParamsPtr& r) { ForType(r, [&](IAnalyticsAds& a) { a.SendAdClosed(r); }); }
void AnalyticsAdsService::SendAdClicked(const AdActionParamsPtr& r) { ForType(r, [&](IAnalyticsAds& a) { a.SendAdClicked(r); }); }
void AnalyticsAdsService::SendAdImpressionReceived(const AdActionParamsPtr& r) {
    ForType(r, [&](IAnalyticsAds& a) { a.SendAdImpressionReceived(r); });
}

void AnalyticsAdsService::SendAdFullyWatched(const AdActionParamsPtr& r) {
    // Counted first, so an adapter reading the count sees this view.
    if (r && r->AdType() == AdType::RewardedVideo) RewardedVideoWatchedCount(RewardedVideoWatchedCount() + 1);
    if (r && r->AdType() == AdType::Interstitial) InterstitialWatchedCount(InterstitialWatchedCount() + 1);
    ForType(r, [&](IAnalyticsAds& a) { a.SendAdFullyWatched(r); });
}

void AnalyticsAdsService::SendMediationInit(const std::string& name, const std::string& version) {
    ForMediations([&](IAnalyticsAdMediations& a) { a.SendMediationInit(name, version); });
}
void AnalyticsAdsService::SendMediationInitSuccess(const std::string& name) {
    ForMediations([&](IAnalyticsAdMediations& a) { a.SendMediationInitSuccess(name); });
}
void AnalyticsAdsService::SendMediationInitFail(const std::string& name) {
    ForMediations([&](IAnalyticsAdMediations& a) { a.SendMediationInitFail(name); });
}

}  // namespace OrvantisSDK
