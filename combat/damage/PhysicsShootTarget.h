#pragma once
// A physics target pushed by a hit; counts as a completed objective once hit. (The objective interface of
// the level frame is not in yet; the condition members are here under its names.)
#include <vector>

#include "combat/damage/IDamageable.h"
#include "platform/physics/Physics.h"

class PhysicsShootTarget : public SceneComponent, public IDamageable {
public:
    std::vector<Ref<Rigidbody>> Targets;
    float ImpactForce = 10;

    bool IsComplete() const { return _isComplete; }
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    SceneObject* GetConditionObject() const { return gameObject(); }
    float GetProgress() const { return 1; }
    void OnDamage(DamageData damage) override {
        for (auto& rb : Targets)
            if (Rigidbody* r = rb.Get()) r->AddForceAtPosition(damage.Direction * ImpactForce, damage.Point, ForceMode::Impulse);
        _isComplete = true;
    }

private:
    bool _isComplete = false;
};
