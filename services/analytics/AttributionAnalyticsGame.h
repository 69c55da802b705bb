#pragma once
// Level milestones for the attribution back end: every fifth level won up to 20, each once unless the
// legacy event system is on; starts and failures are not sent.
#include "services/analytics/AbstractAnalyticsGame.h"

namespace OrvantisSDK {

class AttributionAnalyticsGame final : public AbstractAnalyticsGame {
public:
    using AbstractAnalyticsGame::AbstractAnalyticsGame;
    bool IsSendFailedLevelEventsEnabled() const override { return false; }
    std::string LevelStartEventName() const override { return {}; }
    std::string LevelCompleteEventName() const override { return "af_level_achieved"; }
    std::string LevelFailEventName() const override { return {}; }
    int NotifyEveryNEvent() const override { return 5; }
    int MaxNotifyLevel() const override { return 20; }
    void NotifyLevelStart(int, const EventProperties*) override {}
    std::string GetLevelCompleteEventName(int level, bool completed) const override {
        return LevelCompleteEventName() + std::to_string(level);
    }
};

}  // namespace OrvantisSDK
