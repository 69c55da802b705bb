#include "combat/weapons/Weapon_Rifle.h"

#include <algorithm>

#include "combat/weapons/HitScan.h"
#include "combat/weapons/WeaponDataValues.h"
#include "platform/core/Time.h"

Weapon_Rifle::Weapon_Rifle() {
    _bullets = 30;
    _bulletMax = 30;
    _singleReload = true;
}

void Weapon_Rifle::ApplyWeaponData() {
    RifleWeaponDataSO* data = WeaponData.Get();
    if (!data) return;
    data->Load();
    int magazine = 0;
    if (WeaponDataValues::ReadGunBasics(data, Damage, Accuracy, ShotDelay, magazine)) {
        SetBullets(magazine);
        SetBulletMax(magazine);
    }
    float f = 0;
    if (WeaponDataValues::TryGetFloat(data, "RecoilPump", f)) RecoilPumpHeight = f;
    if (WeaponDataValues::TryGetFloat(data, "RecoilPumpMax", f)) RecoilPumpMax = f;
}

void Weapon_Rifle::Update() {
    if (_shootingInput) ShootingUpdate();
}

float Weapon_Rifle::SpreadRadius() const { return 20 * (1 - std::clamp(Accuracy, 0.0f, 1.0f)); }

void Weapon_Rifle::ShootingUpdate() {
    IsShooting = Bullets() > 0;
    float delay = ShotDelay;
    if (FireMode == FireModeTypes::Burst) delay *= BurstShotDelayMultiplier;
    const float now = Time::time();
    if (now < _lastShotTime + delay) return;
    if (Bullets() <= 0) return;
    SetBullets(Bullets() - 1);
    if (Bullets() <= 0 && WithoutReload) SetBullets(BulletMax());
    Shoot();
    _lastShotTime = now;
    if (FireMode == FireModeTypes::Burst) {
        const int left = Bullets();
        const bool burstEnd = BurstCount == 0 ? left == 0 : left % BurstCount == 0;
        if (burstEnd) _lastShotTime += BurstDelay;
    }
    ShootEvent.Invoke();
    IsShooting = true;
}

Vector3 Weapon_Rifle::Shoot() {
    Transform* muzzle = ShootPoint() ? ShootPoint() : transform();
    const Vector3 from = muzzle->position();
    const Vector3 ahead = from + muzzle->forward() * 100;
    const Vector2 c = Random::insideUnitCircle();
    const float r = SpreadRadius();
    const Vector3 aim = ahead + (muzzle->up() * c.y + muzzle->right() * c.x) * r;
    HitScan::Shot shot;
    shot.type = DamageType;
    shot.damage = static_cast<float>(Damage) * DamageMultiplier;
    shot.hitEvent = HitEvent.Get();
    shot.hitWithDamageEvent = HitWithDamageEvent.Get();
    shot.ownerId = OwnerID;
    RaycastHit hit;
    Vector3 end;
    HitScan::Fire(from, aim, ahead, shot, hit, end);
    HitScan::Tracer(BulletTracer, from, end);
    return end;
}
