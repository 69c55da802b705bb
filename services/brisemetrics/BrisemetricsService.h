/*
 * Acts as the IAnalytics its own adapters send to. The constructor only stores its arguments;
 * Initialize does the registering, so both services must still be alive by then.
 */
#pragma once
// The maker-side analytics service: starts the client, registers the level and ad adapters, and sends
// their events through the client.
#include <functional>
#include <optional>
#include <string>

#include "services/analytics/IAnalytics.h"
#include "services/IInitializable.h"
#include "services/Settings.h"

namespace OrvantisSDK {

class IAnalyticsAdsService;
class IAnalyticsGameService;
class Brisemetrics;

class BrisemetricsService final : public IInitializable, public IAnalytics {
public:
    static constexpr const char* AnalyticsName = "Brisemetrics";
    using UserIdSource = std::function<std::string()>;

    BrisemetricsService(const BrisemetricsSettings& settings, IAnalyticsAdsService* ads, IAnalyticsGameService* game,
                        UserIdSource userId);
    int Priority() const override { return 0; }
    void Initialize(bool isTrackingEnabled) override;
    void SendEvent(const std::string& name, const EventProperties& properties) override;
    void SetAbProperties(const std::string& eventName, const EventProperties& properties);
    void RemoveAbProperties();
    void SetMinTimeBetweenSessionsMillis(int64_t ms);

private:
    // A copy, so the caller's settings need not outlive the constructor.
    BrisemetricsSettings _settings;
    IAnalyticsAdsService* _ads;
    IAnalyticsGameService* _game;
    // May be empty; the client is then started without a tracking id.
    UserIdSource _userId;
    // Null until Initialize or the first SendEvent. The instance map in Brisemetrics owns the
    // client, so it is not deleted here.
    Brisemetrics* _client = nullptr;
};

}  // namespace OrvantisSDK
