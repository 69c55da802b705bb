#pragma once
// A physics target pushed by a hit; an objective that is complete once hit.
#include <vector>

#include "combat/damage/IDamageable.h"
#include "levels/ICondition.h"
#include "platform/physics/Physics.h"

class PhysicsShootTarget : public SceneComponent, public IDamageable, public ICondition {
public:
    std::vector<Ref<Rigidbody>> Targets;
    float ImpactForce = 10;

    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override {
        for (auto& rb : Targets)
            if (Rigidbody* r = rb.Get()) r->AddForceAtPosition(damage.Direction * ImpactForce, damage.Point, ForceMode::Impulse);
        _isComplete = true;
    }

    bool IsComplete() const override { return _isComplete; }
    // Progress is full from the start; only IsComplete tells whether it was hit.
    float GetProgress() const override { return 1; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

private:
    bool _isComplete = false;
};
