#pragma once
// The game-events analytics service: creates the SDK's object under the facade, starts it and has it
// follow the impression revenue of each mediation switched on. It takes no events of its own.
#include <climits>

#include "platform/core/Object.h"
#include "platform/sdk/GameEventsSdk.h"
#include "services/analytics/IAnalytics.h"
#include "services/IInitializable.h"
#include "services/Settings.h"

namespace OrvantisSDK {

class Orvantis;

class GameEventsAnalyticsService final : public IInitializable, public IAnalytics {
public:
    static constexpr const char* AnalyticsName = GameEventsSdk::TemplateName;

    GameEventsAnalyticsService(const AnalyticsSettings& analytics, const GameEventsAnalyticsSettings& settings,
                               const AdvertisingSettings& advertising, Orvantis* host);
    int Priority() const override { return INT_MAX; }
    void Initialize(bool isTrackingEnabled) override;
    void SendEvent(const std::string& name, const EventProperties& properties) override;

private:
    GameEventsAnalyticsSettings _settings;
    bool _mainMediation, _secondaryMediation;
    Ref<Orvantis> _host;
};

}  // namespace OrvantisSDK
