#pragma once
// Level events for a back end that hears every level, failures included, each with its level number.
// `owner` names the back end in the line about a caller key it already sets.
#include <climits>

#include "services/analytics/AbstractAnalyticsGame.h"

namespace OrvantisSDK {

class EveryLevelAnalyticsGame : public AbstractAnalyticsGame {
public:
    EveryLevelAnalyticsGame(const char* owner, IAnalyticsGameService* gameService, IAnalytics* analytics)
        : AbstractAnalyticsGame(gameService, analytics), _owner(owner) {}
    bool IgnoreLastNotifiedLevelCompleteValue() const override { return true; }
    bool IsSendFailedLevelEventsEnabled() const override { return true; }
    std::string LevelStartEventName() const override { return "game_start_level"; }
    std::string LevelCompleteEventName() const override { return "game_complete_level"; }
    std::string LevelFailEventName() const override { return "game_fail_level"; }
    int NotifyEveryNEvent() const override { return 1; }
    int MaxNotifyLevel() const override { return INT_MAX; }

protected:
    EventProperties Parameters(int level, const EventProperties* data) const override {
        return WithLevelNumber(_owner, level, data);
    }

private:
    const char* _owner;
};

}  // namespace OrvantisSDK
