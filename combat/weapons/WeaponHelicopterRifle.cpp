#include "combat/weapons/WeaponHelicopterRifle.h"

#include <algorithm>

#include "combat/weapons/HitScan.h"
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
    const float delay = FireMode == FireModeTypes::Burst ? ShotDelay * BurstShotDelayMultiplier : ShotDelay;
    const float now = Time::time();
    if (now < _lastShotTime + delay || Bullets <= 0) return;
    --Bullets;
    if (Bullets <= 0 && WithoutReload) Bullets = BulletMax;
    Shoot();
    _lastShotTime = now;
    if (FireMode == FireModeTypes::Burst) {
        const bool burstEnd = BurstCount <= 0 ? Bullets == 0 : Bullets % BurstCount == 0;
        if (burstEnd) _lastShotTime += BurstDelay;
    }
    ShootEvent.Invoke();
    IsShooting = true;
}

Vector3 WeaponHelicopterRifle::Shoot() {
    Transform* muzzle = ShootPoint ? ShootPoint.Get() : transform();
    const Vector3 from = muzzle->position();
    const Vector3 ahead = from + muzzle->forward() * 100;
    const Vector2 c = Random::insideUnitCircle();
    const float r = 20 * (1 - std::clamp(Accuracy, 0.0f, 1.0f));
    HitScan::Shot shot;
    shot.type = DamageType;
    shot.damage = static_cast<float>(Damage) * DamageMultiplier;
    shot.hitEvent = HitEvent.Get();
    shot.hitWithDamageEvent = HitWithDamageEvent.Get();
    shot.ownerId = OwnerID;
    RaycastHit hit;
    Vector3 end;
    HitScan::Fire(from, ahead + (muzzle->up() * c.y + muzzle->right() * c.x) * r, ahead, shot, hit, end);
    HitScan::Tracer(BulletTracer, from, end);
    return end;
}
