/*
 * Fires once per pull: OnActionStart clears _isShooted, Update calls Shoot while the trigger is
 * held, and a successful shot sets the flag until the next press.
 */
#include "combat/weapons/Weapon_Sniper.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidIK.h"
#include "combat/damage/DamageTypes.h"
#include "combat/weapons/HitScan.h"

Weapon_Sniper::Weapon_Sniper() {
    _bullets = 30;
    _bulletMax = 30;
    _singleReload = true;
}

// The holder is looked up among the parents, so the weapon must already be attached when this
// runs. AimPoint falls back to the muzzle direction if none is found.
void Weapon_Sniper::OnGrip() { Player = GetComponentInParent<Humanoid>(); }

void Weapon_Sniper::Update() {
    if (_shootingInput && !_isShooted) Shoot();
}

Vector3 Weapon_Sniper::AimPoint() const {
    Humanoid* h = Player.Get();
    if (h && h->IK)
        if (Transform* look = h->IK->LookAtPoint.Get()) return look->position();
    Transform* muzzle = ShootPoint() ? ShootPoint() : transform();
    return muzzle->position() + muzzle->forward() * 100;
}

bool Weapon_Sniper::Shoot() {
    // An empty pull stays unfired: a reload during the pull lets it fire.
    if (Bullets() <= 0) return false;
    IsShooting = true;
    SetBullets(Bullets() - 1);
    Transform* muzzle = ShootPoint() ? ShootPoint() : transform();
    const Vector3 from = muzzle->position();
    const Vector3 aim = AimPoint();
    HitScan::Shot shot;
    shot.type = DamageTypes::None;
    shot.damage = static_cast<float>(Damage) * DamageMultiplier;
    shot.hitEvent = OnHit.Get();
    shot.hitWithDamageEvent = OnHitDamageable.Get();
    shot.ownerId = OwnerID;
    RaycastHit hit;
    // The aim point is passed as the miss end too, so a shot that hits nothing ends there.
    HitScan::Fire(from, aim, aim, shot, hit, _lastEnd);
    HitScan::Tracer(BulletTracer, from, _lastEnd);
    ShootEvent.Invoke();
    // IsShooting is true only inside this call, so ShootEvent listeners still see it set.
    IsShooting = false;
    _isShooted = true;
    return true;
}
