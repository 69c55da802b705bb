#pragma once
// Where actors report achievement stats and analytics events. The achievement system and the analytics
// fan-out subscribe here; until they do, the reports only reach whoever listens (tests, the headless log).
#include <string>

#include "platform/core/Events.h"

class StatHooks {
public:
    // (stat key, amount), e.g. ("Headshots", 1).
    static StaticEvent<const std::string&, int>& AddStatEvent() {
        static StaticEvent<const std::string&, int> e;
        return e;
    }
    // An analytics event name without placement, e.g. "EnemyThrowedGrenade".
    static StaticEvent<const std::string&>& AnalyticsEvent() {
        static StaticEvent<const std::string&> e;
        return e;
    }
    static void AddStat(const std::string& key, int amount) { AddStatEvent().Invoke(key, amount); }
    static void SendEvent(const std::string& name) { AnalyticsEvent().Invoke(name); }
};
