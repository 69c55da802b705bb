/*
 * Chooses a greeting once, on Awake; the first match in list order wins.
 */
#include "frame/ui/Greeting.h"

#include "platform/core/Os.h"
#include "platform/ui/Ui.h"

const GreetingData* Greeting::Pick(int hour) const {
    for (const GreetingData& g : Greetings) {
        // With Start 22 and End 5, hour 23 passes the first test and hour 3 the second.
        const bool inside = g.Start < g.End ? (hour >= g.Start && hour < g.End) : (hour >= g.Start || hour < g.End);
        if (inside) return &g;
    }
    return nullptr;
}

void Greeting::Awake() {
    const int hour = Os::Break(Os::LocalNow()).hour;
    const GreetingData* g = Pick(hour);
    if (g && GreetingLabel) GreetingLabel->SetText(g->GreetingText);
}
