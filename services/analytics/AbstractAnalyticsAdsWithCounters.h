#pragma once
// A back end's ad adapter for one ad type: each report becomes the type's event with the numbered
// parameters (the ad's sequence number and its failed loads), and the "ad needed" report is throttled per
// mediation and placement until the next level notice.
#include <map>
#include <string>
#include <utility>

#include "platform/core/Events.h"
#include "services/analytics/AbstractAnalyticsAds.h"
#include "services/analytics/AdAnalyticsEvents.h"

namespace OrvantisSDK {

class IAnalyticsGameService;

class AbstractAnalyticsAdsWithCounters : public AbstractAnalyticsAds {
public:
    AbstractAnalyticsAdsWithCounters(IAnalyticsGameService* gameService, IAnalytics* analytics, AdType adType);
    ~AbstractAnalyticsAdsWithCounters() override;

    int Number = 1;
    int Retry = 0;
    double AdNeededEventDelaySeconds;
    AdType Type() const { return _adType; }

    void SendAdRequested(const AdActionParamsPtr& r) override;
    void SendAdLoaded(const AdActionParamsPtr& r) override;
    void SendAdLoadFailed(const AdActionParamsPtr& r) override;
    void SendAdTryShow(const AdActionParamsPtr& r) override;
    void SendAdShow(const AdActionParamsPtr& r) override;
    void SendAdShowFailed(const AdActionParamsPtr& r) override;
    void SendAdNeeded(const AdActionParamsPtr& r) override;
    void SendAdFullyWatched(const AdActionParamsPtr& r) override;
    void SendAdClosed(const AdActionParamsPtr& r) override;
    void SendAdClicked(const AdActionParamsPtr& r) override;
    void SendAdImpressionReceived(const AdActionParamsPtr& r) override;

protected:
    using Report = AdAnalyticsEvents::Report;
    void Send(Report report, const EventProperties& p);
    EventProperties Base(const AdActionParamsPtr& r) const;           // {med}
    EventProperties Numbered(const AdActionParamsPtr& r) const;       // {med, num}
    EventProperties WithPlacement(const AdActionParamsPtr& r) const;  // {med, num, placement}
    EventProperties BannerVisibility(const AdActionParamsPtr& r, bool visible) const;

private:
    IAnalyticsGameService* _gameService;
    AdType _adType;
    std::map<std::pair<std::string, std::string>, double> _lastNeedReports;
    ListenerToken _anyEventToken = 0;
};

}  // namespace OrvantisSDK
