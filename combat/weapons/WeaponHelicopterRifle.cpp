/*
 * While the trigger flag is up, spends one round per due shot and fires from ShootPoint, or from
 * the weapon's own transform when none is set.
 */
#include "combat/weapons/WeaponHelicopterRifle.h"

#include "combat/weapons/WeaponDataValues.h"
#include "platform/core/Time.h"

void WeaponHelicopterRifle::Awake() {
    RifleWeaponDataSO* data = WeaponData.Get();
    if (!data) return;
    data->Load();
    int magazine = 0;
    if (WeaponDataValues::ReadGunBasics(data, Damage, Accuracy, ShotDelay, magazine)) Bullets = BulletMax = magazine;
}

void WeaponHelicopterRifle::Update() {
    if (!_shootingInput) return;
    IsShooting = Bullets > 0;
    const float now = Time::time();
    if (!ShotDue(now) || Bullets <= 0) return;
    --Bullets;
    // Refilled before Paced and ShootEvent, so with WithoutReload the last round shows listeners
    // BulletMax, not 0.
    if (Bullets <= 0 && WithoutReload) Bullets = BulletMax;
    Shoot();
    Paced(now, Bullets);
    ShootEvent.Invoke();
    IsShooting = true;
}

Vector3 WeaponHelicopterRifle::Shoot() { return FireFrom(ShootPoint ? ShootPoint.Get() : transform(), OwnerID); }
