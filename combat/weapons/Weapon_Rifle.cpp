/*
 * Fires from Update while the trigger is held, with RifleFire deciding when a shot is due and
 * tracing it.
 */
#include "combat/weapons/Weapon_Rifle.h"

#include "combat/weapons/WeaponDataValues.h"
#include "platform/core/Time.h"

Weapon_Rifle::Weapon_Rifle() {
    _bullets = 30;
    _bulletMax = 30;
    _singleReload = true;
}

void Weapon_Rifle::ApplyWeaponData() {
    RifleWeaponDataSO* data = WeaponData.Get();
    if (!WeaponDataValues::LoadGun(data, *this, Damage, Accuracy, ShotDelay)) return;
    // Read through a temporary, so a recoil value the data lacks leaves the field as it was.
    float f = 0;
    if (WeaponDataValues::TryGetFloat(data, "RecoilPump", f)) RecoilPumpHeight = f;
    if (WeaponDataValues::TryGetFloat(data, "RecoilPumpMax", f)) RecoilPumpMax = f;
}

void Weapon_Rifle::Update() {
    if (_shootingInput) ShootingUpdate();
}

void Weapon_Rifle::ShootingUpdate() {
    IsShooting = Bullets() > 0;
    const float now = Time::time();
    if (!ShotDue(now)) return;
    if (Bullets() <= 0) return;
    SetBullets(Bullets() - 1);
    // With WithoutReload the last round refills the magazine at once: 1 drops to 0, then becomes
    // 30, and Paced below receives 30.
    if (Bullets() <= 0 && WithoutReload) SetBullets(BulletMax());
    Shoot();
    Paced(now, Bullets());
    ShootEvent.Invoke();
    IsShooting = true;
}

Vector3 Weapon_Rifle::Shoot() { return FireFrom(ShootPoint() ? ShootPoint() : transform(), OwnerID); }
