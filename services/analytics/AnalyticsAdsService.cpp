/*
 * Passes ad and mediation reports on to registered analytics adapters and keeps lasting counts of
 * full views. Ad adapters are grouped by ad type and hear only records of that type, while
 * mediation adapters sit in one list and hear every start-up notice. An adapter's standard
 * exception is logged, and the loop goes on with the next one.
 */
#include "services/analytics/AnalyticsAdsService.h"

#include <algorithm>
#include <stdexcept>

#include "platform/store/Preferences.h"
#include "services/Orvantis.h"

namespace OrvantisSDK {

// Null and repeated adapters are ignored; the comparison is by pointer, so two separate objects of
// one class both stay.
void AnalyticsAdsService::AddAnalyticsAdMediations(std::shared_ptr<IAnalyticsAdMediations> adapter) {
    if (!adapter || std::find(_mediations.begin(), _mediations.end(), adapter) != _mediations.end()) return;
    _mediations.push_back(std::move(adapter));
}

// Repeats are checked within one type only, so the same adapter can serve several types. The null
// test comes first and avoids creating an empty group.
void AnalyticsAdsService::AddAnalyticsAds(std::shared_ptr<IAnalyticsAds> adapter, AdType adType) {
    if (!adapter) return;
    auto& set = _ads[adType];
    if (std::find(set.begin(), set.end(), adapter) == set.end()) set.push_back(std::move(adapter));
}

// The counts live in the preference store and are read anew on each call, starting from 0.
int AnalyticsAdsService::RewardedVideoWatchedCount() { return PreferenceStore::GetInt(RewardedVideoCountKey, 0); }
void AnalyticsAdsService::RewardedVideoWatchedCount(int value) { PreferenceStore::SetInt(RewardedVideoCountKey, value); }
int AnalyticsAdsService::InterstitialWatchedCount() { return PreferenceStore::GetInt(InterstitialVideoCountKey, 0); }
void AnalyticsAdsService::InterstitialWatchedCount(int value) { PreferenceStore::SetInt(InterstitialVideoCountKey, value); }

// Only rewarded videos and interstitials are counted. Any other type logs an error and throws
// std::invalid_argument, which callers must expect.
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
    // A null record or a type without adapters is dropped silently.
    if (!r) return;
    auto it = _ads.find(r->AdType());
    if (it == _ads.end()) return;
    // Loops over a copy, so an adapter that registers another one during its report does not
    // invalidate the loop, and the copied pointers keep the adapters alive.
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
    // Copied for the same reason; an adapter added meanwhile hears the next notice, not this one.
    for (auto& a : std::vector(_mediations)) {
        try {
            f(*a);
        } catch (const std::exception& e) {
            Orvantis::LogError(std::string("Mediation analytics failed: ") + e.what());
        }
    }
}

// Every report but the fully watched one (which counts first) goes to the type's adapters as it is.
#define ORVANTIS_FORWARD_AD_REPORT(report) \
    void AnalyticsAdsService::report(const AdActionParamsPtr& r) { ForType(r, [&](IAnalyticsAds& a) { a.report(r); }); }
ORVANTIS_FORWARD_AD_REPORT(SendAdRequested)
ORVANTIS_FORWARD_AD_REPORT(SendAdLoaded)
ORVANTIS_FORWARD_AD_REPORT(SendAdLoadFailed)
ORVANTIS_FORWARD_AD_REPORT(SendAdTryShow)
ORVANTIS_FORWARD_AD_REPORT(SendAdShow)
ORVANTIS_FORWARD_AD_REPORT(SendAdShowFailed)
ORVANTIS_FORWARD_AD_REPORT(SendAdNeeded)
ORVANTIS_FORWARD_AD_REPORT(SendAdClosed)
ORVANTIS_FORWARD_AD_REPORT(SendAdClicked)
ORVANTIS_FORWARD_AD_REPORT(SendAdImpressionReceived)
#undef ORVANTIS_FORWARD_AD_REPORT

void AnalyticsAdsService::SendAdFullyWatched(const AdActionParamsPtr& r) {
    // Counted first, so an adapter reading the count sees this view.
    if (r && r->AdType() == AdType::RewardedVideo) RewardedVideoWatchedCount(RewardedVideoWatchedCount() + 1);
    // Counting does not depend on adapters: with none registered, a stored 4 still becomes 5.
    if (r && r->AdType() == AdType::Interstitial) InterstitialWatchedCount(InterstitialWatchedCount() + 1);
    ForType(r, [&](IAnalyticsAds& a) { a.SendAdFullyWatched(r); });
}

// Start-up notices have no ad type, so they bypass the grouping by type.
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
