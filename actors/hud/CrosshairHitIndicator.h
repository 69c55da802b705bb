#pragma once
// Flashes a marker when the player's weapon hits something (the weapons' hit channel names the shooter).
#include <string>

#include "frame/EventSO.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class CrosshairHitIndicator : public SceneComponent {
public:
    Ref<SceneObject> Indicator;
    float Delay = 0.2f;

    void Awake() override;
    void OnEnable() override;
    void OnHit(const std::string& eventID, const EventValues* values);
    void Activate();

private:
    Routine WatchIE();
};
