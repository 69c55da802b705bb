#pragma once
// The health an enemy carries itself (HealthPoints), alive until its damage says it died.
// `ObjectiveBotVitals` adds the objective that is complete once it is dead.
#include "actors/HealthPoints.h"

class BotVitals : public HealthPoints {
public:
    bool IsAlive() const override { return _isAlive; }

protected:
    bool _isAlive = true;
};

using ObjectiveBotVitals = DeathObjective<BotVitals>;
