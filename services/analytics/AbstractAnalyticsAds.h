#pragma once
// Base of a back end's ad adapter: every report is ignored unless the adapter overrides it.
#include "services/IAnalyticsAdsService.h"
#include "services/analytics/IAnalytics.h"

namespace OrvantisSDK {

class AnalyticsAdsService;

class AbstractAnalyticsAds : public IAnalyticsAds {
public:
    AbstractAnalyticsAds(IAnalyticsAdsService* adsService, IAnalytics* analytics) : _adsService(adsService), _analytics(analytics) {}
    void SendAdRequested(const AdActionParamsPtr&) override {}
    void SendAdLoaded(const AdActionParamsPtr&) override {}
    void SendAdLoadFailed(const AdActionParamsPtr&) override {}
    void SendAdTryShow(const AdActionParamsPtr&) override {}
    void SendAdShow(const AdActionParamsPtr&) override {}
    void SendAdShowFailed(const AdActionParamsPtr&) override {}
    void SendAdNeeded(const AdActionParamsPtr&) override {}
    void SendAdFullyWatched(const AdActionParamsPtr&) override {}
    void SendAdClosed(const AdActionParamsPtr&) override {}
    void SendAdClicked(const AdActionParamsPtr&) override {}
    void SendAdImpressionReceived(const AdActionParamsPtr&) override {}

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
