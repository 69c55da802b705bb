/*
 * Turns elapsed time into a stored stock of items. ConnectionWatch tracks reachability, while
 * TimeCheck asks for the time and hands the answer through the main thread to OnTimeAnswer and
 * Collect, which pays whole periods. Without network time, Update can count running time instead
 * and moves the same stored payout time forward. Stock and payout time are written in one
 * transaction when a payout changes both, so a period is not paid twice.
 */
#include "meta/base/TimeItem.h"

#include <charconv>
#include <chrono>
#include <limits>

#include "frame/ClampToInt32.h"
#include "frame/UTDispatcher.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/core/Time.h"
#include "platform/store/Preferences.h"

namespace {
// The whole text must be a number: "120" passes, while "120x" and an empty text fail. Use the
// output only on true, since "120x" still leaves 120 in it.
bool ParseSeconds(const std::string& text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}
}  // namespace

int TimeItem::Count() const { return PreferenceStore::GetInt(GetItemCountKey(), 0); }

// Writes the value as given; the cap is applied in AddItems. Listeners are called even when the
// number has not changed.
void TimeItem::Count(int value) {
    PreferenceStore::SetInt(GetItemCountKey(), value);
    CountUpdateEvent.Invoke();
}

// The payout time is left alone, so the part of a period already waited still counts towards the
// next item.
int TimeItem::GetAllItems() {
    const int stock = Count();
    Count(0);
    return stock;
}

void TimeItem::ResetAll() {
    Count(0);
    PreferenceStore::DeleteKey(GetTimeKey());
}

void TimeItem::AddItems(int64_t n) {
    if (n <= 0) return;
    const int64_t stock = Count();
    if (CountMax >= 0) {
        // With a cap of 10, a stock of 8 and n = 5, room is 2 and the stock becomes 10. A stock
        // already at or above the cap is left as it is. The 64-bit sums keep large values from
        // overflowing before the clamp.
        const int64_t room = int64_t{CountMax} - stock;
        if (room <= 0) return;
        n = std::min(n, room);
    }
    Count(ClampToInt32(stock + n));
}

// Whole seconds per item, with 0 meaning that nothing accrues. 120 per hour gives 30; 7 per hour
// gives 514, the fraction being dropped. Rates above 3600 would divide down to 0, so they are
// refused together with zero and negative ones.
int64_t TimeItem::Period() const {
    if (ItemsPerHour <= 0 || ItemsPerHour > 3600) return 0;
    return 3600 / ItemsPerHour;
}

bool TimeItem::CalculateItemsCount(int64_t lastCollectingTime, int64_t currentTime, int64_t& collectingTime,
                                   int64_t& itemsCount) const {
    collectingTime = lastCollectingTime;
    itemsCount = 0;
    const int64_t period = Period();
    // A clock that went back pays nothing and keeps the stored time.
    if (period == 0 || currentTime <= lastCollectingTime) return false;
    itemsCount = (currentTime - lastCollectingTime) / period;
    if (itemsCount <= 0) return false;
    // Advances by the paid periods and not to the current time, which keeps the remainder. With a
    // period of 30, a last time of 1000 and a current time of 1095, 3 items are paid and the time
    // becomes 1090; the other 5 seconds count next time.
    collectingTime = lastCollectingTime + itemsCount * period;
    return true;
}

void TimeItem::OnEnable() {
    // Running time counts from here, so the time spent disabled is left out.
    _runningClock = Time::unscaledTime();
    StartRoutine(ConnectionWatch());
    StartRoutine(TimeCheck());
}

// Switching the component off does not stop its routines by itself; a second enable would run them twice.
void TimeItem::OnDisable() { StopAllRoutines(); }

void TimeItem::Update() {
    if (_withoutNetworkTime && CountRunningTimeOffline) CountRunningTime();
}

void TimeItem::SetWithoutNetworkTime(bool value) {
    // The time checks repeat the same state again and again; returning here logs each outage and
    // each recovery once.
    if (value == _withoutNetworkTime) return;
    _withoutNetworkTime = value;
    if (!value)
        Log::Info(ItemKey + ": network time again", gameObject());
    else if (CountRunningTimeOffline)
        Log::Warning(ItemKey + ": no network time; the game's running time is counted until it comes back", gameObject());
    else
        Log::Warning(ItemKey + ": no network time; nothing accrues until it comes back", gameObject());
}

void TimeItem::CountRunningTime() {
    const int64_t period = Period();
    if (period == 0) return;
    const int64_t n = static_cast<int64_t>((Time::unscaledTime() - _runningClock) / static_cast<double>(period));
    if (n <= 0) return;
    // Moves on by whole periods, keeping the rest: after 95 seconds with a period of 30, 3 are
    // counted and 5 seconds remain. This comes before the cap check, so periods spent with a full
    // stock are used up.
    _runningClock += static_cast<double>(n * period);
    // As with network time, time spent with the stock full is not paid afterwards.
    if (CountMax >= 0 && Count() >= CountMax) return;
    const std::string key = GetTimeKey();
    PreferenceStore::Atomically([&] {
        int64_t last = 0;
        // Moving the stored time by the same periods keeps network time from paying them again: 3
        // periods of 30 take 1000 to 1090. With no readable stored time the items are still added,
        // and the time is left as it is.
        if (PreferenceStore::HasKey(key) && ParseSeconds(PreferenceStore::GetString(key), last))
            PreferenceStore::SetString(key, std::to_string(last + n * period));
        AddItems(n);
    });
}

Routine TimeItem::ConnectionWatch() {
    for (;;) {
        const bool reachable = Os::InternetReachable();
        if (reachable != _connectionState) {
            _connectionState = reachable;
            ConnectionStateEvent.Invoke(reachable);
            // Only the loss is applied here. A regained connection does not prove network time, so
            // that state is cleared by an actual answer in OnTimeAnswer.
            if (!reachable) SetWithoutNetworkTime(true);
        }
        co_await Wait::Seconds(1);
    }
}

Routine TimeItem::TimeCheck() {
    co_await Wait::Seconds(1);
    co_await Wait::NextFrame();
    for (;;) {
        co_await Wait::Until([this] { return _connectionState; });
        if (CountMax <= 0 || Count() < CountMax) {
            _timeIsReceived = false;
            // Each request gets its own number, so a late answer to an earlier one is dropped. An
            // answer to the latest request is still accepted after its time-out.
            const uint64_t request = ++_request;
            // The answer may come after the component is gone; the reference is resolved on the
            // main thread, inside the queued call.
            Ref<TimeItem> self = this;
            try {
                NetworkTime::RequestTime([self, request](NetworkTime::TimeType type, int64_t time) {
                    // Worker thread: only hand the answer over.
                    UTDispatcher::Enqueue([self, request, type, time] {
                        if (TimeItem* item = self.Get())
                            if (item->_request == request) item->OnTimeAnswer(type, time);
                    });
                });
            } catch (const std::exception& e) {
                Log::Error(std::string("Time request failed: ") + e.what(), gameObject());
                SetWithoutNetworkTime(true);
            }
            // The server is outside the game's clock: its time-out is on the wall clock.
            const auto asked = std::chrono::steady_clock::now();
            const auto limit = std::chrono::duration<float>(AnswerTimeout);
            co_await Wait::Until([this, asked, limit] { return _timeIsReceived || std::chrono::steady_clock::now() - asked > limit; });
            if (!_timeIsReceived) {
                Log::Warning("Time Error Update: no answer", gameObject());
                SetWithoutNetworkTime(true);
            }
        } else {
            // While the stock is full no time is asked for. The flag makes the next answer restart
            // the payout clock, so the time spent full is not paid once there is room again.
            _takeTimeReset = true;
        }
        co_await Wait::Seconds(static_cast<float>(TimeCheckDelay));
    }
}

void TimeItem::OnTimeAnswer(NetworkTime::TimeType type, int64_t time) {
    // Set for an offline answer as well: the service did reply, so TimeCheck must stop waiting.
    _timeIsReceived = true;
    if (type == NetworkTime::TimeType::OfflineTime) {
        TimeErrorUpdateEvent.Invoke();
        // Offline every check answers so: the line comes once per outage.
        if (!_withoutNetworkTime) Log::Info("Time Error Update", gameObject());
        SetWithoutNetworkTime(true);
        return;
    }
    // Network time pays everything since the stored payout time; running time counts from here.
    _runningClock = Time::unscaledTime();
    SetWithoutNetworkTime(false);
    _receivedTime = time;
    TimeUpdateEvent.Invoke(time);
    Collect(time);
}

void TimeItem::Collect(int64_t now) {
    const std::string key = GetTimeKey();
    // The first answer, or the first after a full stock, only sets the starting point and pays
    // nothing.
    if (!PreferenceStore::HasKey(key) || _takeTimeReset) {
        PreferenceStore::SetString(key, std::to_string(now));
        _takeTimeReset = false;
        return;
    }
    int64_t last = 0;
    if (!ParseSeconds(PreferenceStore::GetString(key), last)) {
        Log::Error("Stored payout time unreadable: " + key, gameObject());
        return;
    }
    int64_t next = 0, n = 0;
    // With less than one period elapsed the stored time stays, so short intervals add up over
    // several checks.
    if (!CalculateItemsCount(last, now, next, n)) return;
    // The time and the items it paid for go together.
    PreferenceStore::Atomically([&] {
        PreferenceStore::SetString(key, std::to_string(next));
        AddItems(n);
    });
}
