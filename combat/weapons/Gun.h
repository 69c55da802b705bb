#pragma once
// A stand-alone hit-scan gun that is not a Weapon: whoever holds it sets ShootingInput, and it fires paced
// shots with a spherical spread through the rifle's shot, with its impacts, hit channels and tracers.
#include "frame/EventSO.h"
#include "platform/core/Assets.h"
#include "platform/core/Events.h"
#include "platform/core/Scene.h"

class Gun : public SceneComponent {
public:
    Ref<Transform> ShootPoint;
    ObjectTemplate BulletTracer;
    float ShotDelay = 0;
    bool ShootingInput = false;
    bool IsShooting = false;
    int BulletsMax = 30;
    int BulletsCount = 30;
    int Damage = 0;
    float DamageMultiplier = 1;
    float Accuracy = 2;  // spread radius at 100 units
    AssetRef<EventSO> OnHit;
    AssetRef<EventSO> OnHitDamageable;
    SceneEvent<> ShootEvent;

    void Start() override;
    void Update() override;
    void Shoot();
    // For good: nothing lets the gun fire again.
    void StopShooting() { _canShoot = false; }
    // Loads bullets; returns what did not fit.
    int Reload(int bullets);

private:
    float _lastShotTime = 0;
    bool _canShoot = false;
};
