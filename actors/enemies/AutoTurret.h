#pragma once
// An unmanned gun that does not aim: it sweeps its gun across the mount's yaw range while it fires for a
// few seconds, pauses, and fires again. Health, damage receiver and objective (complete once destroyed);
// it is destroyed in an explosion with fire and a greyed body.
#include "actors/HealthPoints.h"
#include "combat/weapons/WeaponStand.h"
#include "platform/audio/Audio.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/render/Rendering.h"

class AutoTurret : public SceneComponent, public DeathObjective<HealthPoints> {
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

    bool IsAlive() const override { return _health >= 1; }
    void OnDamage(DamageData damage) override;

protected:
    const SceneComponent& Owner() const override { return *this; }

private:
    Routine CycleIE();
    Routine ShootIE(float length);
    void Destruction();
    Weapon* Gun() const;

    float _turrenAngle = 0;
    bool _leftRotation = true;
};
