/*
 * Shows the hit marker when an event's first value names the player, and hides it again from a
 * polling routine. Activate only switches the marker on; WatchIE notices that and times the
 * hiding, so a hit during the delay does not extend it.
 */
#include "actors/hud/CrosshairHitIndicator.h"

void CrosshairHitIndicator::Awake() {
    if (SceneObject* o = Indicator.Get()) o->SetActive(false);
}

void CrosshairHitIndicator::OnEnable() { StartRoutine(WatchIE()); }

void CrosshairHitIndicator::OnHit(const std::string&, const EventValues* values) {
    if (!values || values->empty()) return;
    const std::any& first = values->front();
    // The any_cast matches exact types only, so a name sent as a std::string and one sent as a C
    // string need separate tries.
    const std::string* owner = std::any_cast<std::string>(&first);
    const char* const* ownerText = std::any_cast<const char*>(&first);
    if ((owner && *owner == "Player") || (ownerText && *ownerText && std::string(*ownerText) == "Player")) Activate();
}

void CrosshairHitIndicator::Activate() {
    if (SceneObject* o = Indicator.Get()) o->SetActive(true);
}

Routine CrosshairHitIndicator::WatchIE() {
    while (true) {
        SceneObject* o = Indicator.Get();
        if (o && o->activeSelf()) {
            co_await Wait::Seconds(Delay);
            if (SceneObject* again = Indicator.Get()) again->SetActive(false);
        }
        co_await Wait::NextFrame();
    }
}
