#pragma once
// Keeps hurting whatever stands within its radius at a fixed tick while active (gas clouds by default).
#include "combat/damage/DamageTypes.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class DamageArea : public SceneComponent {
public:
    bool ActiveOnEnable = true;
    DamageTypes DamageType = DamageTypes::Gas;
    float Radius = 2;
    float DamagePerTick = 10;
    float DamageTickDelay = 1;
    SceneEvent<> StartEvent, TickEvent, EndEvent;

    bool IsActive() const { return _isActive; }
    float RemainingTime() const { return _endTime; }

    // Seconds; negative: without end.
    void Activate(float duration);
    void ActivateInfinity() { Activate(-1); }
    void Deactive();

    void OnEnable() override;
    void Update() override;

private:
    Routine ActivationIE();
    bool _isActive = false;
    float _tickTimer = 0;
    float _endTime = 0;
    RoutineHandle _activation;
};
