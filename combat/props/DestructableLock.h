#pragma once
// A lock that breaks off and flies away along the hit.
#include "combat/props/DestructableObject.h"
#include "platform/physics/Physics.h"

class DestructableLock : public DestructableObject {
public:
    Ref<Rigidbody> LockRig;
    float BreakForce = 5;
    SceneEvent<> OnBreak;

    void OnDestructed(DamageData damage) override {
        OnBreak.Invoke();
        if (Rigidbody* rb = LockRig.Get()) {
            rb->SetIsKinematic(false);
            rb->AddForceAtPosition(damage.Direction * BreakForce, damage.Point, ForceMode::Impulse);
        }
    }
};
