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

// Every report of IAnalyticsAds by name, for the classes that take them all.
#define ORVANTIS_EVERY_AD_REPORT(X)                                                                              \
    X(SendAdRequested) X(SendAdLoaded) X(SendAdLoadFailed) X(SendAdTryShow) X(SendAdShow) X(SendAdShowFailed)   \
    X(SendAdNeeded) X(SendAdFullyWatched) X(SendAdClosed) X(SendAdClicked) X(SendAdImpressionReceived)
#define ORVANTIS_AD_REPORT_OVERRIDE(report) void report(const AdActionParamsPtr& r) override;
#define ORVANTIS_AD_REPORT_IGNORED(report) void report(const AdActionParamsPtr&) override {}

// Takes every ad report and does nothing with it; a class built on it overrides only what it cares for.
template <class Reports>
class IgnoresAdReports : public Reports {
public:
    ORVANTIS_EVERY_AD_REPORT(ORVANTIS_AD_REPORT_IGNORED)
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

class NullAnalyticsAdsService final : public IgnoresAdReports<IAnalyticsAdsService> {
public:
    void SendMediationInit(const std::string&, const std::string&) override {}
    void SendMediationInitSuccess(const std::string&) override {}
    void SendMediationInitFail(const std::string&) override {}
    void AddAnalyticsAdMediations(std::shared_ptr<IAnalyticsAdMediations>) override {}
    void AddAnalyticsAds(std::shared_ptr<IAnalyticsAds>, AdType) override {}
    int GetFullViewsCount(AdType) const override { return 0; }
};

}  // namespace OrvantisSDK
