/*
 * Paces a held trigger and casts one spread shot with its tracer. ShotDue compares against the
 * time that Paced records, so Paced has to follow each shot for the pace to hold.
 */
#include "combat/weapons/RifleFire.h"

#include <algorithm>

#include "combat/weapons/HitScan.h"

// Accuracy 1 gives 0, 0.75 gives 5 and 0 gives 20.
float RifleFire::SpreadRadius() const { return 20 * (1 - std::clamp(Accuracy, 0.0f, 1.0f)); }

bool RifleFire::ShotDue(float now) const {
    const float delay = FireMode == FireModeTypes::Burst ? ShotDelay * BurstShotDelayMultiplier : ShotDelay;
    return now >= _lastShotTime + delay;
}

void RifleFire::Paced(float now, int left) {
    _lastShotTime = now;
    if (FireMode != FireModeTypes::Burst) return;
    // Counts rounds left, not shots fired: with BurstCount 3, a magazine of 29 pauses first at 27,
    // after two shots. A BurstCount of 0 avoids the division and pauses only on empty.
    const bool burstEnd = BurstCount == 0 ? left == 0 : left % BurstCount == 0;
    if (burstEnd) _lastShotTime += BurstDelay;
}

Vector3 RifleFire::FireFrom(Transform* muzzle, const std::string& ownerId) const {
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
    shot.ownerId = ownerId;
    RaycastHit hit;
    Vector3 end;
    HitScan::Fire(from, aim, ahead, shot, hit, end);
    HitScan::Tracer(BulletTracer, from, end);
    return end;
}
