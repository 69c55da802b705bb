/*
 * Builds one ad type's analytics events and keeps the two counters that tie them together. Number
 * identifies the ad in sequence and Retry counts its failed loads; both are sent first and changed
 * afterwards. If an ad fails to load twice, loads and closes, its load events carry num 1 with
 * retry 0, 1 and 2, and the close resets Retry and moves Number to 2. The property builders extend
 * one another, and Send drops reports that the type has no event for.
 */
#include "services/analytics/AbstractAnalyticsAdsWithCounters.h"

#include "platform/core/Time.h"
#include "services/analytics/AnalyticsGameService.h"

namespace OrvantisSDK {

using P = AdAnalyticsEvents::Parameters;

// The base gets a null ads service, so code in this class and its subclasses must not use
// _adsService. Interstitials repeat the needed report after 15 s, other types after 60 s.
AbstractAnalyticsAdsWithCounters::AbstractAnalyticsAdsWithCounters(IAnalyticsGameService* gameService, IAnalytics* analytics,
                                                                   AdType adType)
    : AbstractAnalyticsAds(nullptr, analytics),
      AdNeededEventDelaySeconds(adType == AdType::Interstitial ? 15 : 60),
      _gameService(gameService),
      _adType(adType) {
    // Any level notice lets the next "needed" report through at once.
    if (_gameService) _anyEventToken = _gameService->OnAnyEventSent.AddListener([this] { _lastNeedReports.clear(); });
}

// The listener captures this and must go with the adapter; the game service therefore has to
// outlive it.
AbstractAnalyticsAdsWithCounters::~AbstractAnalyticsAdsWithCounters() {
    if (_gameService) _gameService->OnAnyEventSent.RemoveListener(_anyEventToken);
}

void AbstractAnalyticsAdsWithCounters::Send(Report report, const EventProperties& p) {
    const std::string name = AdAnalyticsEvents::Name(_adType, report);
    if (!name.empty()) _analytics->SendEvent(name, p);
}

EventProperties AbstractAnalyticsAdsWithCounters::Base(const AdActionParamsPtr& r) const {
    EventProperties p = EventProperties::object();
    p[P::Mediation] = r->MediationName();
    return p;
}

EventProperties AbstractAnalyticsAdsWithCounters::Numbered(const AdActionParamsPtr& r) const {
    EventProperties p = Base(r);
    p[P::Number] = Number;
    return p;
}

EventProperties AbstractAnalyticsAdsWithCounters::WithPlacement(const AdActionParamsPtr& r) const {
    EventProperties p = Numbered(r);
    p[P::Placement] = r->Placement();
    return p;
}

// A banner's show and close share one event name, so the on or off value is what tells them apart.
EventProperties AbstractAnalyticsAdsWithCounters::BannerVisibility(const AdActionParamsPtr& r, bool visible) const {
    EventProperties p = Base(r);
    p[P::Visible] = visible ? "on" : "off";
    p[P::Placement] = r->Placement();
    return p;
}

void AbstractAnalyticsAdsWithCounters::SendAdRequested(const AdActionParamsPtr& r) {
    if (_adType == AdType::Banner) return Send(Report::Requested, Base(r));
    EventProperties p = Numbered(r);
    p[P::Retry] = Retry;
    Send(Report::Requested, p);
}

void AbstractAnalyticsAdsWithCounters::SendAdLoaded(const AdActionParamsPtr& r) {
    EventProperties p = Numbered(r);
    p[P::Retry] = Retry;
    p[P::AdNetwork] = r->AdNetworkName();
    Send(Report::Loaded, p);
    // A banner's sequence moves on with each load; full-screen ads move on when they close.
    if (_adType == AdType::Banner) {
        Retry = 0;
        ++Number;
    }
}

void AbstractAnalyticsAdsWithCounters::SendAdLoadFailed(const AdActionParamsPtr& r) {
    EventProperties p = Numbered(r);
    p[P::Retry] = Retry;
    p[P::ErrorCode] = r->ErrorCode();
    p[P::ErrorText] = r->ErrorMessage();
    Send(Report::LoadFailed, p);
    // Raised after sending, so the first failure reports 0 and the following request reports 1.
    ++Retry;
}

void AbstractAnalyticsAdsWithCounters::SendAdNeeded(const AdActionParamsPtr& r) {
    if (_adType == AdType::Banner) return;
    const auto key = std::make_pair(r->MediationName(), r->Placement());
    const double now = Time::realtimeSinceStartup();
    auto it = _lastNeedReports.find(key);
    // The limit is inclusive: after an interstitial report at 100 s, one at 115 s is still
    // dropped. Dropped reports do not renew the time, so steady requests still get through once
    // per period.
    if (it != _lastNeedReports.end() && now - it->second <= AdNeededEventDelaySeconds) return;
    EventProperties p = Numbered(r);
    // Any result other than NotAvailable counts as an ad in the cache.
    p[P::AdInCache] = r->ActionResultType() != AdActionResultType::NotAvailable;
    p[P::Placement] = r->Placement();
    Send(Report::Needed, p);
    _lastNeedReports[key] = now;
}

void AbstractAnalyticsAdsWithCounters::SendAdTryShow(const AdActionParamsPtr& r) { Send(Report::TryShow, WithPlacement(r)); }

void AbstractAnalyticsAdsWithCounters::SendAdShow(const AdActionParamsPtr& r) {
    if (_adType == AdType::Banner) return Send(Report::Show, BannerVisibility(r, true));
    Send(Report::Show, WithPlacement(r));
}

// Neither counter moves here, so the load that replaces a failed ad keeps the same number.
void AbstractAnalyticsAdsWithCounters::SendAdShowFailed(const AdActionParamsPtr& r) {
    EventProperties p = WithPlacement(r);
    p[P::ErrorCode] = r->ErrorCode();
    p[P::ErrorText] = r->ErrorMessage();
    Send(Report::ShowFailed, p);
}

void AbstractAnalyticsAdsWithCounters::SendAdFullyWatched(const AdActionParamsPtr& r) { Send(Report::FullyWatched, WithPlacement(r)); }

void AbstractAnalyticsAdsWithCounters::SendAdClosed(const AdActionParamsPtr& r) {
    if (_adType == AdType::Banner) return Send(Report::Closed, BannerVisibility(r, false));
    Send(Report::Closed, WithPlacement(r));
    // Runs for full-screen types only. The next request must come after this report, or it would
    // still carry the old number.
    Retry = 0;
    ++Number;
}

void AbstractAnalyticsAdsWithCounters::SendAdClicked(const AdActionParamsPtr& r) { Send(Report::Clicked, WithPlacement(r)); }

void AbstractAnalyticsAdsWithCounters::SendAdImpressionReceived(const AdActionParamsPtr& r) {
    EventProperties p = Numbered(r);
    const auto& extra = r->GetImpressionParameters();
    // Extra entries are written last and replace a base entry with the same key; anything that is
    // not an object is skipped.
    if (extra.is_object())
        for (auto it = extra.begin(); it != extra.end(); ++it) p[it.key()] = it.value();
    Send(Report::Impression, p);
}

}  // namespace OrvantisSDK
