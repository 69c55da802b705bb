#pragma once
// Raises an event when a health crosses a threshold (equal to, below or above a value).
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class HealthListener : public SceneComponent {
public:
    enum class TriggerTypes { Equal = 0, Less = 1, Greater = 2 };

    Ref<SceneObject> Target;
    TriggerTypes TriggerType = TriggerTypes::Less;
    float TriggerValue = 50;
    float EqualThreshold = 0.5f;
    bool Once = true;
    SceneEvent<> Event;

    void Awake() override;
    void CalledReset() { _called = false; }
    void OnHealthChanged(float value);

private:
    bool _called = false;
    float _prevHealth = -1;
};
