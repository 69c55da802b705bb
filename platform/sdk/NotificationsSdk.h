#pragma once
// The mobile local-notifications package, simulated: channels, notifications scheduled for a local fire
// time, their replacement, cancellation and status. A scheduled notification counts as delivered once
// the local clock (Os::LocalNow, which tests can pin) passes its fire time. Desktop builds have no
// notification centre: nothing is ever shown, only recorded.
#include <string>
#include <vector>

#include "platform/core/Os.h"

class NotificationsSdk {
public:
    enum class Status { Unavailable, Unknown, Scheduled, Delivered };
    struct Channel {
        std::string Id, Name, Description;
        int Importance = 3;
    };
    struct Notification {
        std::string Title, Text;
        Os::TimePoint FireTime;  // local time, naive (as Os::LocalNow)
    };

    static void RegisterChannel(const Channel& channel);
    // The new notification's id (ids start at 1); -1 for an unknown channel.
    static int SendNotification(const Notification& notification, const std::string& channel);
    static void UpdateScheduledNotification(int id, const Notification& notification, const std::string& channel);
    static void CancelNotification(int id);
    static Status CheckScheduledNotificationStatus(int id);

    // ---- script and recorder
    // Every call in order: "RegisterChannel DefaultChannel", "Send 1 Energy is full 2026-12-27 18:00", ...
    static std::vector<std::string> Trace();
    static void SetAvailable(bool available);  // false: every status reads Unavailable
    static void Reset();
};
