#pragma once
// Passes hits on to another object's damageable. A chain that leads back to itself (a target set to its own
// object, or two retargets pointing at each other) is cut: the looping hit is dropped with one warning.
#include "combat/damage/IDamageable.h"

class DamageRetarget : public SceneComponent, public IDamageable {
public:
    Ref<SceneObject> Target;

    SceneObject* GetDamagedObject() const override { return Target.Get(); }
    void OnDamage(DamageData damage) override;

private:
    bool _passing = false;
};
