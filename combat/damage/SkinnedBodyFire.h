#pragma once
// A timed burn with a tick; the scene binds the flames to its events.
#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class SkinnedBodyFire : public SceneComponent {
public:
    float BurnTickDelay = 1;
    SceneEvent<> BurnEvent, BurnTickEvent, EndEvent;

    bool IsBurning() const { return _isBurning; }
    float RemainingTime() const { return _endTime; }
    // Extends a burn with more than 0.5 s left; otherwise (re)starts it.
    void Burn(float duration);
    void Update() override;

private:
    Routine BurnIE();
    bool _isBurning = false;
    float _burnTimer = 0;
    float _endTime = 0;
    RoutineHandle _burn;
};
