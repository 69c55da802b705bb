#pragma once
// A seconds clock from network time for the scene: it asks the time worker every few seconds, tells
// whether the last answer came from a server (IsActual), and advances a smooth clock between answers.
// Answers come back on the main thread through UTDispatcher, so a scene needs a live dispatcher.
#include <cstdint>
#include <string>

#include "frame/NetworkTime.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class NetworkClock : public SceneComponent {
public:
    // Seconds between requests while the clock is actual, and while it is not (scaled time).
    float TimeCheckDelay = 10;
    float RetryDelay = 5;

    // At each answer: (online, time).
    SceneEvent<bool, int64_t> TickEvent;
    // When IsActual changes, with the new value.
    SceneEvent<bool> ActualEvent;
    // When the smooth clock is reset by an answer or advanced by a second.
    SceneEvent<int64_t> SmoothTickEvent;

    // The last time received (Unix seconds); -1 before the first answer.
    int64_t CurrentTime() const { return _currentTime; }
    // CurrentTime advanced locally by whole seconds of real time since the last answer; -1 before it.
    int64_t SmoothTime() const { return _smoothTime; }

    // The platform reports the internet as reachable.
    bool ConnectionState() const;

    bool IsActual() const { return _actual; }
    // A change raises ActualEvent(value) before it is stored.
    void SetIsActual(bool value);

    // CurrentTime as a UTC date and time, in a format of yyyy yy MM M dd d HH H mm m ss s tokens (anything else,
    // or text between single quotes, is copied). -1 (no answer yet) reads as the Unix epoch.
    std::string GetTimeString(const std::string& format) const;
    // max(0, timeEnd - CurrentTime) as "HH:mm:ss"; the hours keep counting past a day ("27:00:00").
    std::string GetTimeLeftString(int64_t timeEnd) const;
    // Pure forms of the two above (the offers and tests use them).
    static std::string FormatUtc(int64_t unixSeconds, const std::string& format);
    static std::string FormatSpan(int64_t seconds);

    // An answer on the main thread. A run of device-clock answers (an outage) logs "Time Error Update" once.
    void OnTimeUpdate(NetworkTime::TimeType type, int64_t time);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine CheckIE();
    int64_t _currentTime = -1;
    int64_t _smoothTime = -1;
    bool _actual = false;
    float _smoothTick = 0;
    bool _received = false;
    bool _answered = false;  // an answer arrived since the clock was created
    bool _outage = false;    // the last answer was the device's clock (its warning is logged)
    RoutineHandle _routine;
};
