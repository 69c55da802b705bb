/*
 * Fires shells from Update while the trigger is held, paced by _lastShotTime and ShotDelay. Each
 * shell costs one bullet however many pellets it sends, and Shoot traces the pellets without
 * checking ammunition or pace itself.
 */
#include "combat/weapons/Weapon_Shotgun.h"

#include <algorithm>

#include "combat/damage/DamageData.h"
#include "combat/damage/DamageTypes.h"
#include "combat/weapons/HitScan.h"
#include "combat/weapons/WeaponDataValues.h"
#include "platform/core/Time.h"

Weapon_Shotgun::Weapon_Shotgun() {
    _bullets = 30;
    _bulletMax = 30;
    _singleReload = true;
    // Lets a shot pass at time 0 with the default delay: -0.085 + 0.085 is not later than now.
    _lastShotTime = -ShotDelay;
}

void Weapon_Shotgun::Awake() { ApplyWeaponData(); }

void Weapon_Shotgun::ApplyWeaponData() {
    WeaponDataValues::LoadGun(WeaponData.Get(), *this, Damage, Accuracy, ShotDelay);
}

void Weapon_Shotgun::Update() {
    if (_shootingInput) ShootingUpdate();
}

// Accuracy 0.75 gives a radius of 5; 1 or more gives 0, so the default 2.75 has no spread.
float Weapon_Shotgun::SpreadRadius() const { return 20 * (1 - std::clamp(Accuracy, 0.0f, 1.0f)); }

void Weapon_Shotgun::ShootingUpdate() {
    IsShooting = Bullets() > 0;
    const float now = Time::time();
    if (now < _lastShotTime + ShotDelay || Bullets() <= 0) return;
    SetBullets(Bullets() - 1);
    Shoot();
    if (Burst) {
        // A burst of zero shots would divide by zero: the magazine is then one burst.
        const int left = Bullets();
        const bool burstEnd = BurstCount <= 0 ? left == 0 : left % BurstCount == 0;
        // The stamp is shifted to vary the gap. With a delay of 0.085 the next shot comes after
        // 0.075 inside a burst and after 0.235 at its end. From 30 bullets with BurstCount 3, the
        // first long gap follows the third shot, at 27 left.
        _lastShotTime = burstEnd ? now + 0.15f : now - 0.01f;
    } else {
        _lastShotTime = now;
    }
    ShootEvent.Invoke();
    IsShooting = true;
}

std::vector<Vector3> Weapon_Shotgun::Shoot() {
    Transform* muzzle = ShootPoint() ? ShootPoint() : transform();
    const Vector3 from = muzzle->position();
    const Vector3 forward = muzzle->forward();
    HitScan::Shot shot;
    shot.type = DamageTypes::Shotgun;
    shot.damage = static_cast<float>(Damage) * DamageMultiplier;
    shot.hitEvent = OnHit.Get();
    shot.hitWithDamageEvent = OnHitDamageable.Get();
    shot.ownerId = OwnerID;
    shot.decay = &DamageDecay;
    shot.decayDistance = ShootDistance;
    // The upper bound is exclusive, so 7 and 11 give 7 to 10 pellets.
    const int n = MaxBuckshot > MinBuckshot ? Random::Range(MinBuckshot, MaxBuckshot) : MinBuckshot;
    std::vector<Vector3> ends;
    ends.reserve(static_cast<size_t>(std::max(n, 0)));
    const float r = SpreadRadius();
    for (int i = 0; i < n; ++i) {
        // Multiplying two disc draws pulls pellets inward: 0.5 and 0.4 give 0.2 of the full
        // offset.
        const Vector2 c1 = Random::insideUnitCircle();
        const Vector2 c2 = Random::insideUnitCircle();
        const Vector3 aim =
            from + forward * 100 + (muzzle->up() * (c1.y * c2.y) + muzzle->right() * (c1.x * c2.x)) * (Spray * r);
        const Vector3 missEnd = from + SafeNormalize(aim - from) * 100;
        RaycastHit hit;
        Vector3 end;
        HitScan::Fire(from, aim, missEnd, shot, hit, end);
        HitScan::Tracer(BulletTracer, from, end);
        ends.push_back(end);
    }
    return ends;
}
