#pragma once
// A named analytics event of the game itself, with an optional placement, sent straight to the
// product-analytics SDK. Analytics never interrupts play: every failure is caught and logged.
#include <string>

#include "platform/core/Object.h"

class SimpleAnalyticsEvent : public SceneComponent {
public:
    std::string EventName;
    std::string EventPlacement;

    static void SendEvent(const std::string& name, const std::string& placement);
    static void SendEvent(const std::string& name) { SendEvent(name, ""); }
    void SendEvent() { SendEvent(EventName, EventPlacement); }
};
