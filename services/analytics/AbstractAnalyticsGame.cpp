/*
 * Filters level notices for one back end and sends those that pass. The subclass supplies event
 * names, the interval and the highest level, while the game service supplies the last completed
 * level already notified.
 */
#include "services/analytics/AbstractAnalyticsGame.h"

#include "services/analytics/AnalyticsGameService.h"
#include "services/Orvantis.h"

namespace OrvantisSDK {

bool AbstractAnalyticsGame::IgnoreLastNotifiedLevelCompleteValue() const { return _gameService->IsLegacyEventSystemEnabled(); }

std::string AbstractAnalyticsGame::GetLevelCompleteEventName(int level, bool completed) const {
    if (completed) return LevelCompleteEventName();
    return IsSendFailedLevelEventsEnabled() ? LevelFailEventName() : LevelCompleteEventName();
}

// With an interval of 5 and a maximum of 20, levels 5, 10, 15 and 20 pass and 25 does not. An
// interval of 0 turns notices off and is tested before the division.
bool AbstractAnalyticsGame::IsNotifiedLevel(int level) const {
    const int every = NotifyEveryNEvent();
    return level <= MaxNotifyLevel() && every != 0 && level % every == 0;
}

void AbstractAnalyticsGame::NotifyLevelStart(int level, const EventProperties* data) {
    if (!IsNotifiedLevel(level)) return;
    _analytics->SendEvent(GetLevelStartEventName(level), Parameters(level, data));
}

void AbstractAnalyticsGame::NotifyLevelCompleted(int level, bool completed, const EventProperties* data) {
    if (!IsNotifiedLevel(level)) return;
    if (!completed && !IsSendFailedLevelEventsEnabled()) return;
    // If level 10 was the last notified, 10 is dropped and 11 goes out. Failed attempts pass the
    // same test.
    if (!IgnoreLastNotifiedLevelCompleteValue() && _gameService->LastNotifiedLevelCompleteValue() >= level) return;
    _analytics->SendEvent(GetLevelCompleteEventName(level, completed), Parameters(level, data));
}

EventProperties AbstractAnalyticsGame::Parameters(int level, const EventProperties* data) const {
    return data && data->is_object() ? *data : EventProperties::object();
}

EventProperties AbstractAnalyticsGame::WithLevelNumber(const char* owner, int level, const EventProperties* data) {
    EventProperties p = EventProperties::object();
    // Entered first, so the real level wins over a caller's entry of that name.
    p["level_number"] = level;
    if (!data || !data->is_object()) return p;
    for (auto it = data->begin(); it != data->end(); ++it) {
        if (p.contains(it.key())) {
            Orvantis::LogError(std::string(owner) + " already contain key " + it.key());
            continue;
        }
        p[it.key()] = it.value();
    }
    return p;
}

}  // namespace OrvantisSDK
