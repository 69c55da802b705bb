#pragma once
// The social SDK's app-event analytics: starts the SDK and, once it answers, sets the advertiser switches
// to the tracking answer and activates the app. The SDK may answer from its own thread; the report is
// always made on the main thread.
#include <climits>
#include <memory>
#include <thread>

#include "services/analytics/IAnalytics.h"
#include "services/IInitializable.h"
#include "services/Settings.h"

namespace OrvantisSDK {

class SocialAnalyticsService final : public IInitializable, public IAnalytics {
public:
    static constexpr const char* AnalyticsName = "SimSocial";

    SocialAnalyticsService(const AnalyticsSettings& analytics, const SocialSdkSettings& settings);
    int Priority() const override { return INT_MAX; }
    void Initialize(bool isTrackingEnabled) override;
    void SendEvent(const std::string& name, const EventProperties& properties) override;

private:
    void OnInitComplete(bool isTrackingEnabled);
    SocialSdkSettings _settings;
    std::thread::id _mainThread;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace OrvantisSDK
