#pragma once
// A stock of items that grows by one every fixed number of seconds of network time, up to an optional cap,
// also while the game is closed. Only network time counts: every few seconds, while the device reports a
// connection, it asks for the time and pays what was earned since the stored payout time. The stock and
// that time live in the preference store.
#include <cstdint>
#include <string>

#include "frame/NetworkTime.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class TimeItem : public SceneComponent {
public:
    std::string ItemKey = "Item";
    int64_t ItemsPerHour = 120;
    int TimeCheckDelay = 10;  // seconds between two requests
    int CountMax = -1;        // negative: no cap
    SceneEvent<int64_t> TimeUpdateEvent;
    SceneEvent<> TimeErrorUpdateEvent;
    SceneEvent<> CountUpdateEvent;
    SceneEvent<bool> ConnectionStateEvent;
    bool EnableDebug = false;
    // A request the time service never answers is given up after this long, so the checks go on.
    float AnswerTimeout = 30;
    // Without network time (no connection, the service answering with the device's clock, or not at all)
    // the game's own running time is counted instead: the device's clock can be set, the time the game has
    // been running here cannot. What it pays moves the stored payout time on as well, so network time never
    // pays those periods again. Off, nothing accrues until network time comes.
    bool CountRunningTimeOffline = false;

    bool ConnectionState() const { return _connectionState; }
    // The last request got no network time (or there is no connection).
    bool WithoutNetworkTime() const { return _withoutNetworkTime; }
    int Count() const;
    void Count(int value);
    std::string GetTimeKey() const { return "TimeItem_" + ItemKey + "_TIME"; }
    std::string GetItemCountKey() const { return "TimeItem_" + ItemKey + "_COUNT"; }

    // Hands out the whole stock.
    int GetAllItems();
    // Empties the stock and forgets the payout time: the next answer starts a new clock.
    void ResetAll();
    void AddItems(int64_t n);
    // The payout sums: whole periods between the two times, and the payout time they lead to.
    bool CalculateItemsCount(int64_t lastCollectingTime, int64_t currentTime, int64_t& collectingTime,
                             int64_t& itemsCount) const;

    // An answer of the time service, on the main thread.
    void OnTimeAnswer(NetworkTime::TimeType type, int64_t time);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetWithoutNetworkTime(bool value);
    void CountRunningTime();
    Routine ConnectionWatch();
    Routine TimeCheck();
    void Collect(int64_t now);
    int64_t Period() const;

    bool _reinitTime = true;
    bool _timeIsReceived = false;
    int64_t _receivedTime = -1;
    bool _takeTimeReset = false;
    bool _connectionState = true;
    bool _withoutNetworkTime = false;
    double _runningClock = 0;  // the game's unscaled time up to which its running time is counted
    uint64_t _request = 0;  // which request an answer belongs to
};
