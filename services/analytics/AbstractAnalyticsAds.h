#pragma once
// Base of a back end's ad adapter: every report is ignored unless the adapter overrides it.
#include "services/IAnalyticsAdsService.h"
#include "services/analytics/IAnalytics.h"

namespace OrvantisSDK {

class AnalyticsAdsService;

class AbstractAnalyticsAds : public IgnoresAdReports<IAnalyticsAds> {
public:
    AbstractAnalyticsAds(IAnalyticsAdsService* adsService, IAnalytics* analytics) : _adsService(adsService), _analytics(analytics) {}

protected:
    IAnalyticsAdsService* _adsService;
    IAnalytics* _analytics;
};

// Sends the three mediation start-up events to one back end.
class AbstractAnalyticsAdMediations : public IAnalyticsAdMediations {
public:
    explicit AbstractAnalyticsAdMediations(IAnalytics* analytics) : _analytics(analytics) {}
    void SendMediationInit(const std::string& name, const std::string& version) override;
    void SendMediationInitSuccess(const std::string& name) override;
    void SendMediationInitFail(const std::string& name) override;

protected:
    IAnalytics* _analytics;
};

}  // namespace OrvantisSDK
