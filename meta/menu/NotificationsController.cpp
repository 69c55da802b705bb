/*
 * Keeps the energy reminder scheduled by storing its id in the preferences. Awake registers the
 * channel that the sends name. On enable and on pause, EnergyIsFullNotificationUpdate looks up the
 * status of the stored id and sends, updates or replaces the notification, with FireTime computed
 * anew from the local clock.
 */
#include "meta/menu/NotificationsController.h"

#include "platform/sdk/NotificationsSdk.h"
#include "platform/store/Preferences.h"

namespace {
NotificationsSdk::Notification EnergyIsFull() {
    NotificationsSdk::Notification n;
    n.Title = "Energy is full";
    n.FireTime = NotificationsController::FireTime(Os::LocalNow());
    return n;
}
}  // namespace

void NotificationsController::Awake() {
    NotificationsSdk::RegisterChannel({ChannelId, "Default Channel", "Default notifications", 3});
}

void NotificationsController::OnEnable() { EnergyIsFullNotificationUpdate(); }

void NotificationsController::OnApplicationPause(bool paused) {
    if (paused) EnergyIsFullNotificationUpdate();
}

Os::TimePoint NotificationsController::FireTime(Os::TimePoint localNow) {
    using namespace std::chrono;
    const auto day = floor<days>(localNow);
    const Os::CalendarTime now = Os::Break(localNow);
    // Only the whole hour is compared. At 14:59 the hour is 14, so the result is 18:00 the same
    // day; at 15:00 it is 18:00 the next day, 27 hours ahead.
    return Os::TimePoint(day + (now.hour > 14 ? days(1) : days(0)) + hours(18));
}

void NotificationsController::EnergyIsFullNotificationUpdate() {
    // The value -1 stands for no stored notification.
    const int id = PreferenceStore::GetInt(IdKey, -1);
    switch (NotificationsSdk::CheckScheduledNotificationStatus(id)) {
        case NotificationsSdk::Status::Unavailable:
        case NotificationsSdk::Status::Unknown:
            // The new id replaces the old one, since later updates and cancels find the
            // notification only through it.
            PreferenceStore::SetInt(IdKey, NotificationsSdk::SendNotification(EnergyIsFull(), ChannelId));
            break;
        case NotificationsSdk::Status::Scheduled:
            // The id stays the same here, so nothing is written to the preferences.
            NotificationsSdk::UpdateScheduledNotification(id, EnergyIsFull(), ChannelId);
            break;
        case NotificationsSdk::Status::Delivered:
            NotificationsSdk::CancelNotification(id);
            // Cleared before the new send, so the preferences do not keep the cancelled id while
            // the send runs.
            PreferenceStore::SetInt(IdKey, -1);
            PreferenceStore::SetInt(IdKey, NotificationsSdk::SendNotification(EnergyIsFull(), ChannelId));
            break;
    }
}

// Lasts only until the next enable or pause, when the update runs again.
void NotificationsController::RemoveEnergyIsFullNotification() {
    NotificationsSdk::CancelNotification(PreferenceStore::GetInt(IdKey, -1));
    PreferenceStore::SetInt(IdKey, -1);
}
