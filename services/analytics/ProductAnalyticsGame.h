#pragma once
// Level events for the product analytics back end: every level, failures included, each with its level number.
#include <climits>

#include "services/analytics/AbstractAnalyticsGame.h"

namespace OrvantisSDK {

class ProductAnalyticsGame final : public AbstractAnalyticsGame {
public:
    using AbstractAnalyticsGame::AbstractAnalyticsGame;
    bool IgnoreLastNotifiedLevelCompleteValue() const override { return true; }
    bool IsSendFailedLevelEventsEnabled() const override { return true; }
    std::string LevelStartEventName() const override { return "game_start_level"; }
    std::string LevelCompleteEventName() const override { return "game_complete_level"; }
    std::string LevelFailEventName() const override { return "game_fail_level"; }
    int NotifyEveryNEvent() const override { return 1; }
    int MaxNotifyLevel() const override { return INT_MAX; }

protected:
    EventProperties Parameters(int level, const EventProperties* data) const override {
        return WithLevelNumber("ProductAnalyticsGame", level, data);
    }
};

}  // namespace OrvantisSDK
