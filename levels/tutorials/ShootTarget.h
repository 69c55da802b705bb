#pragma once
// A training target: takes hits like an enemy, reports each hit with its direction and point (for the
// physics reaction), and is an objective once brought down. With no health set it falls at the first hit.
#include "combat/damage/IDamageable.h"
#include "combat/damage/IHealth.h"
#include "levels/ICondition.h"
#include "platform/core/Events.h"

class ShootTarget : public SceneComponent, public IDamageable, public IHealth, public ICondition {
public:
    float _health = 0, _maxHealth = 0;
    SceneEvent<float> _healthChanged;
    SceneEvent<Vector3, Vector3, Transform*> HitEventPhysics;
    SceneEvent<Vector3, Vector3, Transform*> DeadEventPhysics;
    bool _isComplete = false;

    void OnDamage(DamageData damage) override;
    SceneObject* GetDamagedObject() const override { return gameObject(); }

    bool IsAlive() const override { return _health > 0; }
    float Health() const override { return _health; }
    void SetHealth(float value) override { _health = value; }
    float MaxHealth() const override { return _maxHealth; }
    void SetMaxHealth(float value) override { _maxHealth = value; }
    SceneEvent<float>& IHealthChangedEvent() override { return _healthChanged; }

    bool IsComplete() const override { return _isComplete; }
    float GetProgress() const override { return _isComplete ? 1.0f : 0.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }
};

// The target's physics reaction: a push at each hit, a harder one and a fold-down at the fall.
class Rigidbody;
class HingeJoint;
class SimpleTargetAddforce : public SceneComponent {
public:
    Ref<Rigidbody> Target;
    Ref<HingeJoint> Joint;
    float DeadJointPosition = 90;
    float LightForce = 1, PowerfulForce = 5;

    void AddForceLight(Vector3 direction, Vector3 point, Transform* hitObject);
    void AddForcePowerful(Vector3 direction, Vector3 point, Transform* hitObject);
    void OnDeath();
};
