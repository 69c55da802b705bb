/*
 * Passes each level notice to the registered adapters in the order they were added, then fires
 * OnAnyEventSent even if an adapter threw a standard exception. The last won level is kept in
 * _cached and written through to the preference store.
 */
#include "services/analytics/AnalyticsGameService.h"

#include <algorithm>

#include "platform/store/Preferences.h"
#include "services/analytics/AbstractAnalyticsGame.h"
#include "services/Orvantis.h"

namespace OrvantisSDK {

int AnalyticsGameService::LastNotifiedLevelCompleteValue() {
    // -1 marks the cache as unread, so the store is asked on first use and not again once it has
    // given 0 or more.
    if (_cached < 0) _cached = PreferenceStore::GetInt(CurrentNotifiedLevelCompletePrefsKey, 0);
    return _cached;
}

void AnalyticsGameService::LastNotifiedLevelCompleteValue(int value) {
    // Repeating the cached level writes nothing: after 7, another 7 stops here, while a replayed 5
    // is stored, so the value can go down.
    if (value == _cached) return;
    _cached = value;
    PreferenceStore::SetInt(CurrentNotifiedLevelCompletePrefsKey, value);
}

void AnalyticsGameService::AddAnalyticsGame(std::shared_ptr<AbstractAnalyticsGame> adapter) {
    if (!adapter || std::find(_adapters.begin(), _adapters.end(), adapter) != _adapters.end()) return;
    _adapters.push_back(std::move(adapter));
}

namespace {
// One back end failing must not keep the notice from the others.
template <class F>
void EachAdapter(const std::vector<std::shared_ptr<AbstractAnalyticsGame>>& adapters, F&& f) {
    // The loop walks a copy, so an adapter added during a notice cannot invalidate it and hears
    // the next one.
    for (auto& a : std::vector(adapters)) {
        try {
            f(*a);
        } catch (const std::exception& e) {
            Orvantis::LogError(std::string("Level event failed: ") + e.what());
        }
    }
}
}  // namespace

void AnalyticsGameService::NotifyLevelStart(int level, const EventProperties* data) {
    EachAdapter(_adapters, [&](AbstractAnalyticsGame& a) { a.NotifyLevelStart(level, data); });
    OnAnyEventSent.Invoke();
}

void AnalyticsGameService::NotifyLevelCompleted(int level, bool completed, const EventProperties* data) {
    // Every adapter compares against the level stored by the previous completion, so the store follows.
    EachAdapter(_adapters, [&](AbstractAnalyticsGame& a) { a.NotifyLevelCompleted(level, completed, data); });
    if (completed) LastNotifiedLevelCompleteValue(level);
    OnAnyEventSent.Invoke();
}

}  // namespace OrvantisSDK
