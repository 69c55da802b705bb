#pragma once
// An unmanned gun that does not aim: it sweeps its gun across the mount's yaw range while it fires for a
// few seconds, pauses, and fires again. Health, damage receiver and objective (complete once destroyed);
// it is destroyed in an explosion with fire and a greyed body.
#include "combat/weapons/WeaponStand.h"
#include "combat/damage/IDamageable.h"
#include "combat/damage/IHealth.h"
#include "levels/ICondition.h"
#include "platform/audio/Audio.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/render/Rendering.h"

class AutoTurret : public SceneComponent, public IDamageable, public IHealth, public ICondition {
public:
    Ref<WeaponStand> Stand;
    float AnglePerSecond = 100;
    float ShootTime = 5;
    float ShootTimeRandom = 1;
    float StopTime = 5;
    float StopTimeRandom = 1;
    Ref<MeshRenderer> Body;
    Ref<Transform> ExplosionPoint;
    ObjectTemplate ExplosionEffect;
    Ref<SceneObject> FireEffect;
    AudioClip* ExplosionSound = nullptr;
    Ref<AudioSource> Audio;
    SceneEvent<> DeadEvent;

    float angleRange() const;
    float angleLimit() const;
    float TurretAngle() const { return _turrenAngle; }

    void Awake() override { _maxHealth = _health; }
    void OnEnable() override;
    void Update() override;

    // IDamageable
    SceneObject* GetDamagedObject() const override { return gameObject(); }
    void OnDamage(DamageData damage) override;
    // IHealth
    bool IsAlive() const override { return _health >= 1; }
    float Health() const override { return _health; }
    void SetHealth(float value) override { _health = value; }
    float MaxHealth() const override { return _maxHealth; }
    void SetMaxHealth(float value) override { _maxHealth = value; }
    SceneEvent<float>& IHealthChangedEvent() override { return _healthChanged; }
    // ICondition
    bool IsComplete() const override { return !IsAlive(); }
    float GetProgress() const override { return IsAlive() ? 0.0f : 1.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

private:
    Routine CycleIE();
    Routine ShootIE(float length);
    void Destruction();
    Weapon* Gun() const;

    float _turrenAngle = 0;
    bool _leftRotation = true;
    float _health = 100;
    float _maxHealth = 100;
    SceneEvent<float> _healthChanged;
};
