#pragma once
// A barrel or tank that blows up at the first hit and hurts what is around it.
#include "combat/damage/IDamageable.h"
#include "platform/core/Events.h"
#include "platform/core/Scene.h"

class ExplodingObject : public SceneComponent, public IDamageable {
public:
    bool CanReceiveDamage = true;
    Ref<Transform> DetachableObject;
    ObjectTemplate SpawnObject;
    Ref<Transform> ExplosionPivot;
    float Radius = 2;
    float Damage = 100;
    float Force = 0;
    float ShakeStrength = 7.25f;
    float ShakeDuration = 1.5f;
    SceneEvent<> ExplosionEvent;

    bool IsAlive() const { return _isAlive; }
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override;
    // Also called by scripted scenes. Explodes once, however it is reached.
    virtual void Explode();

private:
    bool _isAlive = true;
};
