#pragma once
// Fans every ad report out to the adapters the back ends registered for its ad type, and counts fully
// watched rewarded videos and interstitials in the preference store (the counts only grow).
#include <map>
#include <memory>
#include <vector>

#include "services/IAnalyticsAdsService.h"

namespace OrvantisSDK {

class AnalyticsAdsService final : public IAnalyticsAdsService {
public:
    static constexpr const char* RewardedVideoCountKey = "Orvantis.RewardedVideoCount";
    static constexpr const char* InterstitialVideoCountKey = "Orvantis.InterstitialVideoCount";

    void AddAnalyticsAdMediations(std::shared_ptr<IAnalyticsAdMediations> adapter) override;
    void AddAnalyticsAds(std::shared_ptr<IAnalyticsAds> adapter, AdType adType) override;
    // Throws std::invalid_argument for a type that is not counted.
    int GetFullViewsCount(AdType adType) const override;

    static int RewardedVideoWatchedCount();
    static void RewardedVideoWatchedCount(int value);
    static int InterstitialWatchedCount();
    static void InterstitialWatchedCount(int value);

    ORVANTIS_EVERY_AD_REPORT(ORVANTIS_AD_REPORT_OVERRIDE)

    void SendMediationInit(const std::string& name, const std::string& version) override;
    void SendMediationInitSuccess(const std::string& name) override;
    void SendMediationInitFail(const std::string& name) override;

private:
    template <class F>
    void ForType(const AdActionParamsPtr& r, F&& f);
    template <class F>
    void ForMediations(F&& f);
    std::map<AdType, std::vector<std::shared_ptr<IAnalyticsAds>>> _ads;
    std::vector<std::shared_ptr<IAnalyticsAdMediations>> _mediations;
};

}  // namespace OrvantisSDK
