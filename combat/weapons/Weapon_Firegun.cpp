/*
 * Fires bursts of ray-cast pellets while the trigger is held, one round per burst, at least
 * ShotDelay apart. Each pellet finds its own hit, deals decayed damage and may add a separate fire
 * hit. Anything struck, damageable or not, goes through OnBulletHit for the impact, the event and
 * the fire mark.
 */
#include "combat/weapons/Weapon_Firegun.h"

#include <algorithm>

#include "combat/effects/BulletImpactsManager.h"
#include "combat/effects/BulletTracer.h"
#include "combat/CombatLayers.h"
#include "combat/weapons/HitScan.h"
#include "combat/damage/IDamageable.h"
#include "combat/weapons/WeaponDataValues.h"
#include "platform/core/Time.h"

Weapon_Firegun::Weapon_Firegun() {
    _bullets = 30;
    _bulletMax = 30;
    _singleReload = false;
}

void Weapon_Firegun::Awake() {
    // Backdated by the delay in force before the data is applied, so with that delay a shot is due
    // even at time 0.
    _lastShotTime = -ShotDelay;
    ApplyWeaponData();
}

void Weapon_Firegun::ApplyWeaponData() {
    WeaponDataValues::LoadGun(WeaponData.Get(), *this, Damage, Accuracy, ShotDelay);
}

void Weapon_Firegun::ShootingUpdate() {
    IsShooting = Bullets() > 0;
    const float now = Time::time();
    if (now < _lastShotTime + ShotDelay || Bullets() <= 0) return;
    // Taken before Shoot and the event, so listeners see the count after this shot.
    SetBullets(Bullets() - 1);
    Shoot();
    _lastShotTime = now;
    ShootEvent.Invoke();
    IsShooting = true;
}

int Weapon_Firegun::Shoot() {
    Transform* muzzle = ShootPoint() ? ShootPoint() : transform();
    const Vector3 from = muzzle->position();
    const int n = BuckshotMax > BuckshotMin ? Random::Range(BuckshotMin, BuckshotMax) : BuckshotMin;
    // Accuracy is clamped to 0..1: 0.75 gives 5, while the default 2.75 counts as 1 and gives no
    // spread at all.
    const float r = 20 * (1 - std::clamp(Accuracy, 0.0f, 1.0f));
    for (int p = 0; p < n; ++p) {
        const Vector2 c1 = Random::insideUnitCircle();
        const Vector2 c2 = Random::insideUnitCircle();
        // Multiplying two random points crowds the pellets toward the centre. Each axis strays at
        // most Spray * r at 100 units: with Spray 1 and r 5, up to 5 units.
        const Vector3 aim = from + muzzle->forward() * 100 +
                            (muzzle->up() * (c1.y * c2.y) + muzzle->right() * (c1.x * c2.x)) * (Spray * r);
        const Vector3 dir = SafeNormalize(aim - from);
        RaycastHit hit;
        Vector3 end = from + dir * 100;
        if (Physics::Raycast(from, dir, hit, Physics::Unlimited, CombatLayers::ShotMask)) {
            end = hit.point;
            // The curve is read at the share of ShootDistance covered: a hit at 5 of 10 reads 0.5.
            // A ShootDistance of 0 reads the curve's start at every range.
            const float k = DamageDecay.Evaluate(ShootDistance > 0 ? std::clamp(hit.distance / ShootDistance, 0.0f, 1.0f) : 0.0f);
            if (IDamageable* d = IDamageable::Find(hit.transform)) {
                d->OnDamage(DamageData{DamageTypes::Shotgun, k * HitScan::DamageFactor() * Damage * DamageMultiplier, dir,
                                       hit.point, hit.transform, {}});
                // Rolled per pellet that meets a damageable: at 5 percent, about one in twenty.
                if (Random::Range(0.0f, 100.0f) < FireProbability)
                    d->OnDamage(DamageData{DamageTypes::Fire, 0, dir, hit.point, hit.transform, {}});
                if (EventSO* e = HitDamageableEvent.Get()) e->Call(EventValues{std::any(OwnerID)});
            }
            OnBulletHit(hit);
        }
        // A miss draws the tracer 100 units long, though the ray itself has no limit.
        HitScan::Tracer(BulletTracer, from, end);
    }
    return n;
}

void Weapon_Firegun::OnBulletHit(const RaycastHit& hit) {
    BulletImpactsManager::Impact(hit);
    if (EventSO* e = HitEvent.Get()) e->Call(EventValues{std::any(hit.material)});
    if (FireDot.IsValid() && hit.collider) {
        // Raised 0.01 off the surface, then parented with its world pose kept, so it moves with
        // what was hit.
        SceneObject* dot = Instantiate(FireDot, hit.point + hit.normal * 0.01f, Quaternion::identity());
        if (dot) dot->transform()->SetParent(hit.collider->transform(), true);
    }
}
