#pragma once
// What the advertising side reports to the ad analytics. The fan-out to the analytics back ends comes
// with the analytics services; until then NullAnalyticsAdsService takes the reports.
#include <string>

#include "services/ads/AbstractAdActionParams.h"

namespace OrvantisSDK {

class IAnalyticsAds {
public:
    virtual ~IAnalyticsAds() = default;
    virtual void SendAdRequested(const AdActionParamsPtr&) {}
    virtual void SendAdLoaded(const AdActionParamsPtr&) {}
    virtual void SendAdLoadFailed(const AdActionParamsPtr&) {}
    virtual void SendAdTryShow(const AdActionParamsPtr&) {}
    virtual void SendAdShow(const AdActionParamsPtr&) {}
    virtual void SendAdShowFailed(const AdActionParamsPtr&) {}
    virtual void SendAdNeeded(const AdActionParamsPtr&) {}
    virtual void SendAdFullyWatched(const AdActionParamsPtr&) {}
    virtual void SendAdClosed(const AdActionParamsPtr&) {}
    virtual void SendAdClicked(const AdActionParamsPtr&) {}
    virtual void SendAdImpressionReceived(const AdActionParamsPtr&) {}
};

class IAnalyticsAdMediations {
public:
    virtual ~IAnalyticsAdMediations() = default;
    virtual void SendMediationInit(const std::string& name, const std::string& version) {}
    virtual void SendMediationInitSuccess(const std::string& name) {}
    virtual void SendMediationInitFail(const std::string& name) {}
};

class IAnalyticsAdsService : public IAnalyticsAds, public IAnalyticsAdMediations {};

class NullAnalyticsAdsService final : public IAnalyticsAdsService {};

}  // namespace OrvantisSDK
