#pragma once
// One back end's view of the level notices: which levels it hears about and under which event names.
#include <string>

#include "services/analytics/IAnalytics.h"

namespace OrvantisSDK {

class IAnalyticsGameService;

class AbstractAnalyticsGame {
public:
    AbstractAnalyticsGame(IAnalyticsGameService* gameService, IAnalytics* analytics)
        : _gameService(gameService), _analytics(analytics) {}
    virtual ~AbstractAnalyticsGame() = default;

    virtual bool IgnoreLastNotifiedLevelCompleteValue() const;
    virtual bool IsSendFailedLevelEventsEnabled() const = 0;
    virtual std::string LevelStartEventName() const = 0;
    virtual std::string LevelCompleteEventName() const = 0;
    virtual std::string LevelFailEventName() const = 0;
    virtual int NotifyEveryNEvent() const = 0;
    virtual int MaxNotifyLevel() const = 0;
    virtual void NotifyLevelStart(int level, const EventProperties* data);
    virtual void NotifyLevelCompleted(int level, bool completed, const EventProperties* data);
    virtual std::string GetLevelStartEventName(int level) const { return LevelStartEventName(); }
    virtual std::string GetLevelCompleteEventName(int level, bool completed) const;

protected:
    // The parameters sent with a level event: the caller's data as given, unless the back end adds its own.
    virtual EventProperties Parameters(int level, const EventProperties* data) const;
    // {"level_number": level} followed by the caller's entries; a caller key already present is skipped
    // with an error naming `owner`.
    static EventProperties WithLevelNumber(const char* owner, int level, const EventProperties* data);
    bool IsNotifiedLevel(int level) const;

    IAnalyticsGameService* _gameService;
    IAnalytics* _analytics;
};

}  // namespace OrvantisSDK
