/*
 * Fires paced hit-scan shots while ShootingInput is set. Update calls Shoot each frame, which
 * checks permission, ammunition and the interval, spends a bullet, passes a scattered aim point to
 * HitScan and then raises ShootEvent. Start must run first, as _canShoot is false until then.
 */
#include "combat/weapons/Gun.h"

#include <algorithm>

#include "combat/weapons/HitScan.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void Gun::Start() { _canShoot = true; }

void Gun::Update() {
    if (ShootingInput)
        Shoot();
    else
        IsShooting = false;
}

void Gun::Shoot() {
    if (!_canShoot) {
        IsShooting = false;
        return;
    }
    // Stays true between two shots of a burst, while bullets remain.
    IsShooting = BulletsCount > 0;
    if (Time::time() < _lastShotTime + ShotDelay || BulletsCount <= 0) return;
    Transform* muzzle = ShootPoint.Get();
    if (!muzzle) {
        Log::Error("Gun without a shoot point", gameObject());
        IsShooting = false;
        return;
    }
    // Spent only after the muzzle check, so a gun without a shoot point loses no bullets.
    --BulletsCount;
    const Vector3 from = muzzle->position();
    const Vector3 ahead = from + muzzle->forward() * 100;
    // A random side of the ball: a whole number in [-1, 1), -1 keeps the sign, 0 turns it.
    const float sign = Random::Range(-1, 1) < 0 ? -1.0f : 1.0f;
    const Vector3 aim = ahead + Random::insideUnitSphere() * (Accuracy * sign);

    HitScan::Shot shot;
    shot.type = DamageTypes::RifleLight;
    shot.damage = static_cast<float>(Damage) * DamageMultiplier;
    shot.hitEvent = OnHit.Get();
    shot.hitWithDamageEvent = OnHitDamageable.Get();
    RaycastHit hit;
    Vector3 end;
    // On a miss the tracer ends at ahead, 100 units straight out, not at the scattered aim point.
    HitScan::Fire(from, aim, ahead, shot, hit, end);
    HitScan::Tracer(BulletTracer, from, end);
    _lastShotTime = Time::time();
    ShootEvent.Invoke();
    IsShooting = true;
}

int Gun::Reload(int bullets) {
    // With 10 of 30 loaded, 25 more give a surplus of 5: the gun holds 30 and 5 are returned.
    const int surplus = std::max(0, bullets + BulletsCount - BulletsMax);
    BulletsCount = bullets + BulletsCount - surplus;
    return surplus;
}
