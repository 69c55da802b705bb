#pragma once
// Starts the analytics services. The level fan-out to the back ends arrives with those services; for now
// the manager starts what the configuration registered and hands the ad reports to its ad-analytics sink.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/IAnalyticsAdsService.h"
#include "services/ServicesInitializer.h"

namespace OrvantisSDK {

struct AnalyticsManagerSettings {
    bool IsTrackingEnabled = false;
    bool UseLegacyEventSystem = false;
    std::vector<IInitializable*> AnalyticsServices;
};

class AnalyticsManager final : public ServicesInitializer {
public:
    AnalyticsManager() : _ads(std::make_unique<NullAnalyticsAdsService>()) {}
    void Initialize(const AnalyticsManagerSettings& settings) {
        _settings = settings;
        ServicesInitializer::Initialize(settings.AnalyticsServices, settings.IsTrackingEnabled);
    }
    IAnalyticsAdsService* AnalyticsAdsService() const { return _ads.get(); }
    void SetAnalyticsAdsService(std::unique_ptr<IAnalyticsAdsService> service) {
        if (service) _ads = std::move(service);
    }
    void NotifyLevelStart(int level, const nlohmann::ordered_json* data) {}
    void NotifyLevelCompleted(int level, bool completed, const nlohmann::ordered_json* data) {}

private:
    AnalyticsManagerSettings _settings;
    std::unique_ptr<IAnalyticsAdsService> _ads;
};

}  // namespace OrvantisSDK
