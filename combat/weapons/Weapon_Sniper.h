#pragma once
// The sniper rifle: one shot per pull, no spread, at the point the holder's aim looks at (the scope's centre
// in the sniper mode).
#include "combat/weapons/IWeaponIK.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/Weapon.h"
#include "frame/EventSO.h"
#include "platform/core/Scene.h"

class Humanoid;

class Weapon_Sniper : public Weapon, public IWeaponIK, public IWeaponReloadable {
public:
    Ref<Humanoid> Player;
    ObjectTemplate BulletTracer;
    int Damage = 15;
    float DamageMultiplier = 1;
    AssetRef<EventSO> OnHit;
    AssetRef<EventSO> OnHitDamageable;

    Weapon_Sniper();
    void OnGrip() override;
    void OnActionStart() override {
        _shootingInput = true;
        _isShooted = false;
    }
    void OnActionEnd(bool canceled) override { _shootingInput = false; }
    void Update() override;
    // One shot toward the holder's aim point; false with an empty magazine.
    bool Shoot();
    // Where the shot goes: the holder's look-at point, else 100 units ahead of the muzzle.
    Vector3 AimPoint() const;
    Vector3 LastEnd() const { return _lastEnd; }

private:
    bool _shootingInput = false;
    bool _isShooted = false;
    Vector3 _lastEnd;
};
