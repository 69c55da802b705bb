#pragma once
// A flamethrower built as a short-range pellet gun: each damaging pellet may set the victim alight and
// leaves a fire mark riding on what it hit.
#include "combat/weapons/IWeaponIK.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/Weapon.h"
#include "combat/weapons/WeaponDataSO.h"
#include "frame/EventSO.h"
#include "platform/core/Assets.h"
#include "platform/physics/Physics.h"
#include "platform/core/Scene.h"

class Weapon_Firegun : public Weapon, public IWeaponIK, public IWeaponReloadable {
public:
    AssetRef<WeaponDataSO> WeaponData;
    ObjectTemplate BulletTracer;
    ObjectTemplate FireDot;
    float FireProbability = 5;  // percent
    int Damage = 15;
    float DamageMultiplier = 1;
    float Accuracy = 2.75f;
    float ShotDelay = 0.085f;
    float ShootDistance = 0;
    Curve DamageDecay = Curve::Constant(0, 1, 1);
    float Spray = 0;
    int BuckshotMin = 7;
    int BuckshotMax = 11;
    AssetRef<EventSO> HitEvent;
    AssetRef<EventSO> HitDamageableEvent;

    Weapon_Firegun();
    void Awake() override;
    void ApplyWeaponData();
    void OnActionStart() override { _shootingInput = true; }
    void OnActionEnd(bool canceled) override { _shootingInput = false; }
    void Update() override {
        if (_shootingInput) ShootingUpdate();
    }
    void OnBulletHit(const RaycastHit& hit);
    // One shot of n pellets; returns n.
    int Shoot();

private:
    void ShootingUpdate();
    bool _shootingInput = false;
    float _lastShotTime = 0;
};
