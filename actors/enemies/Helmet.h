#pragma once
// A helmet that soaks head hits until it breaks and flies off; frozen in place on a dead enemy.
#include "combat/damage/IDamageable.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class Rigidbody;
class Collider;

class Helmet : public SceneComponent, public IDamageable {
public:
    float Health = 0;
    Ref<Rigidbody> _rigidbody;
    Ref<Collider> _collider;
    Vector3 ImpactForce;
    Vector3 ImpactTorque;
    SceneEvent<> OnHit;
    float _applyDragDelay = 2;
    float _maxDrag = 5;

    bool IsBreak() const { return _isBreak; }
    bool PhysicsRemoved() const { return _physicsRemoved; }

    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override;
    void ForceBreak();
    void RemovePhysics();

private:
    void Detach();
    void Impulse(const DamageData& damage);
    Routine DragIE();
    bool _isBreak = false;
    bool _physicsRemoved = false;
};
