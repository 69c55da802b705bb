/*
 * Continues a shot behind the object with a second ray, damaging what it meets and leaving an
 * impact there.
 */
#include "combat/damage/ShotThrough.h"

#include "combat/effects/BulletImpactsManager.h"
#include "combat/CombatLayers.h"

void ShotThrough::OnShot(DamageTypes type, float value, Vector3 direction, Vector3 point, Transform* hitObject) {
    RaycastHit hit;
    // Starting Thickness further along puts the ray's origin past the entry point.
    if (!Physics::Raycast(point + direction * Thickness, direction, hit, Physics::Unlimited, CombatLayers::ShotMask))
        return;
    if (IDamageable* d = IDamageable::Find(hit.transform)) {
        // With the default multiplier, 40 damage arrives as 20.
        d->OnDamage(DamageData{type, DamagageReduceMultiplier * value, SafeNormalize(direction), hit.point,
                               hit.transform, {}});
        if (EventSO* e = OnHitDamageable.Get()) e->Call();
    }
    BulletImpactsManager::Impact(hit);
}
