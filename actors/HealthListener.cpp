/*
 * Tests each reported health value against one trigger and raises Event on a match.
 */
#include "actors/HealthListener.h"

#include "combat/damage/IHealth.h"

void HealthListener::Awake() {
    SceneObject* o = Target.Get();
    IHealth* health = o ? o->GetComponent<IHealth>() : nullptr;
    if (health) health->IHealthChangedEvent().AddListener(this, [this](float v) { OnHealthChanged(v); });
}

void HealthListener::OnHealthChanged(float value) {
    _prevHealth = value;
    bool fire = false;
    switch (TriggerType) {
        // Both bounds are exclusive: with a trigger of 50 and a threshold of 0.5, 49.6 fires and
        // 49.5 does not.
        case TriggerTypes::Equal: fire = TriggerValue - EqualThreshold < value && value < TriggerValue + EqualThreshold; break;
        case TriggerTypes::Less: fire = value < TriggerValue; break;
        case TriggerTypes::Greater: fire = value > TriggerValue; break;
    }
    // Without Once, each further matching change fires again.
    if (!fire || (_called && Once)) return;
    _called = true;
    Event.Invoke();
}
