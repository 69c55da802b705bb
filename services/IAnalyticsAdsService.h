#pragma once
// What the advertising side reports to the ad analytics, and the service that fans those reports out to
// the back ends' adapters (AnalyticsAdsService). NullAnalyticsAdsService takes them when no manager is set.
#include <memory>
#include <string>

#include "services/ads/AbstractAdActionParams.h"

namespace OrvantisSDK {

class IAnalyticsAds {
public:
    virtual ~IAnalyticsAds() = default;
    virtual void SendAdRequested(const AdActionParamsPtr&) = 0;
    virtual void SendAdLoaded(const AdActionParamsPtr&) = 0;
    virtual void SendAdLoadFailed(const AdActionParamsPtr&) = 0;
    virtual void SendAdTryShow(const AdActionParamsPtr&) = 0;
    virtual void SendAdShow(const AdActionParamsPtr&) = 0;
    virtual void SendAdShowFailed(const AdActionParamsPtr&) = 0;
    virtual void SendAdNeeded(const AdActionParamsPtr&) = 0;
    virtual void SendAdFullyWatched(const AdActionParamsPtr&) = 0;
    virtual void SendAdClosed(const AdActionParamsPtr&) = 0;
    virtual void SendAdClicked(const AdActionParamsPtr&) = 0;
    virtual void SendAdImpressionReceived(const AdActionParamsPtr&) = 0;
};

class IAnalyticsAdMediations {
public:
    virtual ~IAnalyticsAdMediations() = default;
    virtual void SendMediationInit(const std::string& name, const std::string& version) = 0;
    virtual void SendMediationInitSuccess(const std::string& name) = 0;
    virtual void SendMediationInitFail(const std::string& name) = 0;
};

class IAnalyticsAdsService : public IAnalyticsAds, public IAnalyticsAdMediations {
public:
    virtual void AddAnalyticsAdMediations(std::shared_ptr<IAnalyticsAdMediations> adapter) = 0;
    virtual void AddAnalyticsAds(std::shared_ptr<IAnalyticsAds> adapter, AdType adType) = 0;
    virtual int GetFullViewsCount(AdType adType) const = 0;
};

class NullAnalyticsAdsService final : public IAnalyticsAdsService {
public:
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
    void SendMediationInit(const std::string&, const std::string&) override {}
    void SendMediationInitSuccess(const std::string&) override {}
    void SendMediationInitFail(const std::string&) override {}
    void AddAnalyticsAdMediations(std::shared_ptr<IAnalyticsAdMediations>) override {}
    void AddAnalyticsAds(std::shared_ptr<IAnalyticsAds>, AdType) override {}
    int GetFullViewsCount(AdType) const override { return 0; }
};

}  // namespace OrvantisSDK
