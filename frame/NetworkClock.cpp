/*
 * While enabled, a routine keeps asking NetworkTime for the time; the answer is queued to the main
 * thread, where OnTimeUpdate stores and publishes it. Between answers Update counts _smoothTime up
 * by itself, and the next answer sets it right. The static formatters turn seconds into text.
 */
#include "frame/NetworkClock.h"

#include <algorithm>
#include <chrono>

#include "frame/UTDispatcher.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/core/Time.h"

bool NetworkClock::ConnectionState() const { return Os::InternetReachable(); }

// The event is raised only on a change and before _actual takes the new value, so listeners should
// go by the argument.
void NetworkClock::SetIsActual(bool value) {
    if (value != _actual) ActualEvent.Invoke(value);
    _actual = value;
}

void NetworkClock::OnEnable() { _routine = StartRoutine(CheckIE()); }

void NetworkClock::OnDisable() {
    StopRoutine(_routine);
    SetIsActual(false);
}

Routine NetworkClock::CheckIE() {
    co_await Wait::NextFrame();
    for (;;) {
        if (!ConnectionState()) {
            SetIsActual(false);
            co_await Wait::Until([this] { return ConnectionState(); });
        }
        // Cleared before the request goes out; clearing it afterwards could wipe out a quick
        // answer and leave the wait below hanging.
        _received = false;
        // The answer comes on the worker thread; the clock may be gone by the time it reaches the main thread.
        Ref<NetworkClock> self(this);
        NetworkTime::RequestTime([self](NetworkTime::TimeType type, int64_t time) {
            UTDispatcher::Enqueue([self, type, time] {
                if (NetworkClock* clock = self.Get()) clock->OnTimeUpdate(type, time);
            });
        });
        co_await Wait::Until([this] { return _received; });
        // The answer just handled decides the pause: the regular check delay after network time,
        // the retry delay after offline time.
        co_await Wait::Seconds(IsActual() ? TimeCheckDelay : RetryDelay);
    }
}

void NetworkClock::OnTimeUpdate(NetworkTime::TimeType type, int64_t time) {
    _received = true;
    _answered = true;
    _currentTime = time;
    if (type == NetworkTime::TimeType::OfflineTime) {
        SetIsActual(false);
        TickEvent.Invoke(false, _currentTime);
        // Offline the clock retries every few seconds: one line per outage, not one per retry.
        if (!_outage) Log::Warning("Time Error Update", gameObject());
        _outage = true;
    } else {
        SetIsActual(true);
        TickEvent.Invoke(true, _currentTime);
        if (_outage) Log::Info("Network time again", gameObject());
        _outage = false;
    }
    // The part-second is dropped, so the next smooth tick comes a full second after this answer.
    _smoothTick = 0;
    _smoothTime = _currentTime;
    SmoothTickEvent.Invoke(_smoothTime);
}

void NetworkClock::Update() {
    // Idle until the first answer: a clock counting up from -1 would only publish meaningless seconds.
    if (!_answered) return;
    // Unscaled, so slowing or pausing the game's time does not slow the clock.
    _smoothTick += Time::unscaledDeltaTime();
    if (_smoothTick >= 1.0f) {
        // The remainder is carried over: 1.1 leaves 0.1. A frame of several seconds still gives
        // one tick, and the following frames catch up.
        _smoothTick -= 1.0f;
        ++_smoothTime;
        SmoothTickEvent.Invoke(_smoothTime);
    }
}

namespace {
void Two(std::string& out, int v) {
    out += static_cast<char>('0' + (v / 10) % 10);
    out += static_cast<char>('0' + v % 10);
}
}  // namespace

// Letters y, M, d, H, m and s are fields whose run length sets the width; quoted text and other
// characters are copied. Times below zero are shown as zero.
std::string NetworkClock::FormatUtc(int64_t unixSeconds, const std::string& format) {
    const Os::CalendarTime c = Os::Break(Os::TimePoint(std::chrono::seconds(std::max<int64_t>(0, unixSeconds))));
    std::string out;
    size_t i = 0;
    auto run = [&](char ch) {
        size_t n = 0;
        while (i + n < format.size() && format[i + n] == ch) ++n;
        return n;
    };
    while (i < format.size()) {
        const char ch = format[i];
        if (ch == '\'') {
            const size_t end = format.find('\'', i + 1);
            // A quote that is not closed copies the rest of the format.
            out += format.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? format.size() : end + 1;
            continue;
        }
        int value = -1;
        switch (ch) {
            case 'y': value = c.year; break;
            case 'M': value = c.month; break;
            case 'd': value = c.day; break;
            case 'H': value = c.hour; break;
            case 'm': value = c.minute; break;
            case 's': value = c.second; break;
            default: break;
        }
        if (value < 0) {
            out += ch;
            ++i;
            continue;
        }
        const size_t n = run(ch);
        // For 2005, "yyyy" gives 2005, "yy" gives 05 and "y" gives 5.
        if (ch == 'y' && n >= 3) {
            out += fmt::format("{0:04}", value);
        } else if (ch == 'y') {
            if (n == 2) Two(out, value % 100);
            else out += std::to_string(value % 100);
        } else if (n >= 2) {
            // Longer runs add nothing: "MMM" in March is still 03, not a name.
            Two(out, value);
        } else {
            out += std::to_string(value);
        }
        i += n;
    }
    return out;
}

// Hours do not wrap into days: 90061 seconds gives "25:01:01". A negative span gives "00:00:00".
std::string NetworkClock::FormatSpan(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    return fmt::format("{0:02}:{1:02}:{2:02}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

std::string NetworkClock::GetTimeString(const std::string& format) const { return FormatUtc(_currentTime, format); }

// Counted from the last answer, not from the smooth time, so it moves on only when a new answer
// arrives.
std::string NetworkClock::GetTimeLeftString(int64_t timeEnd) const { return FormatSpan(timeEnd - _currentTime); }
