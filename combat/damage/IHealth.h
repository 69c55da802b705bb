#pragma once
// The health of a character or object: what the rig reads every frame and listens to.
#include "platform/core/Events.h"

class IHealth {
public:
    virtual ~IHealth() = default;
    virtual bool IsAlive() const = 0;
    virtual float Health() const = 0;
    virtual void SetHealth(float value) = 0;
    virtual float MaxHealth() const = 0;
    virtual void SetMaxHealth(float value) = 0;
    // Raised with the new health.
    virtual SceneEvent<float>& IHealthChangedEvent() = 0;
};
