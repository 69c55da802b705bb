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

    ORVANTIS_EVERY_AD_REPORT(ORVANTIS_AD_REPORT_OVERRIDE)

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
