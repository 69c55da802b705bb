#pragma once
// Plain health for the soldier template until a brain's own health component takes its place.
#include "combat/damage/IHealth.h"
#include "platform/core/Object.h"

class SoldierHealth : public SceneComponent, public IHealth {
public:
    float Value = 100;
    float Max = 100;
    bool IsAlive() const override { return Value >= 1; }
    float Health() const override { return Value; }
    void SetHealth(float value) override {
        Value = value < 0 ? 0 : (value > Max ? Max : value);
        _changed.Invoke(Value);
    }
    float MaxHealth() const override { return Max; }
    void SetMaxHealth(float value) override { Max = value; }
    SceneEvent<float>& IHealthChangedEvent() override { return _changed; }

private:
    SceneEvent<float> _changed;
};
