#pragma once
// A named analytics event of the game itself, with an optional placement, sent straight to the
// product-analytics SDK. Analytics never interrupts play: every failure is caught and logged.
#include <string>
#include <string_view>

#include "platform/core/Object.h"

class SimpleAnalyticsEvent : public SceneComponent {
public:
    std::string EventName;
    std::string EventPlacement;

    // Taken as views: a fight's events are named by literals, and without a live SDK nothing is built for them.
    static void SendEvent(std::string_view name, std::string_view placement = {});
    void SendEvent() { SendEvent(EventName, EventPlacement); }
};
