#pragma once
// The pump shotgun: one shell per pull sends a charge of pellets, each its own hit-scan ray with a spray
// that crowds toward the centre, each pellet's damage falling off with distance; short bursts of shots.
#include "combat/weapons/IWeaponIK.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/RifleWeaponDataSO.h"
#include "combat/weapons/Weapon.h"
#include "frame/EventSO.h"
#include "platform/core/Assets.h"
#include "platform/core/Scene.h"

class Weapon_Shotgun : public Weapon, public IWeaponIK, public IWeaponReloadable {
public:
    AssetRef<RifleWeaponDataSO> WeaponData;
    ObjectTemplate BulletTracer;  // a short tracer per pellet
    int Damage = 15;
    float DamageMultiplier = 1;
    float Accuracy = 2.75f;
    float ShotDelay = 0.085f;
    float ShootDistance = 0;
    Curve DamageDecay;
    float Spray = 0;
    int MinBuckshot = 7;
    int MaxBuckshot = 11;  // exclusive
    bool Burst = true;
    int BurstCount = 3;
    AssetRef<EventSO> OnHit;
    AssetRef<EventSO> OnHitDamageable;

    Weapon_Shotgun();
    void Awake() override;
    void ApplyWeaponData();

    void OnActionStart() override { _shootingInput = true; }
    void OnActionEnd(bool canceled) override { _shootingInput = false; }
    void Update() override;

    // Spread radius of one disc draw 100 units ahead.
    float SpreadRadius() const;
    // One shell: its pellets' end points.
    std::vector<Vector3> Shoot();
    float LastShotTime() const { return _lastShotTime; }

private:
    void ShootingUpdate();
    bool _shootingInput = false;
    float _lastShotTime = 0;
};
