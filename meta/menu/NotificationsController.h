#pragma once
// The daily "Energy is full" local notification, scheduled again whenever the menu shows or the game
// goes to the background, so there is always exactly one, for 18:00 local time.
#include "platform/core/Object.h"
#include "platform/core/Os.h"

class NotificationsController : public SceneComponent {
public:
    static constexpr const char* IdKey = "Notifications_EnergyIsFull";
    static constexpr const char* ChannelId = "DefaultChannel";

    void Awake() override;
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;

    void EnergyIsFullNotificationUpdate();
    void RemoveEnergyIsFullNotification();
    // 18:00 today, or tomorrow from 15:00 on (local, naive time points).
    static Os::TimePoint FireTime(Os::TimePoint localNow);
};
