#pragma once
// Counts kills that follow each other closely; from the second kill of a series on it slows the game to
// half speed for a moment and reports the series length.
#include "platform/core/Events.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class KillSeriesController : public SceneComponent {
public:
    float MinKillTime = 2;
    float TestSlowMoValue = 0.5f;
    float TestSlowMoTime = 2;  // scaled seconds
    SceneEvent<int> SeriesEvent;

    void OnKill();
    void OnDisable() override;
    int KillCounter() const { return _killCounter; }

private:
    Routine SeriesSlowMotionIE();
    float _lastKillTime = 0;
    int _killCounter = 0;
};
