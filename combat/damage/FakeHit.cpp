/*
 * Sends one unlimited ray from the shoot point and passes the hit to the nearest damageable at or
 * above the struck object; a miss does nothing.
 */
#include "combat/damage/FakeHit.h"

#include "combat/CombatLayers.h"
#include "platform/physics/Physics.h"

void FakeHit::MakeHit() {
    Transform* from = ShootPoint.Get();
    if (!from) return;
    RaycastHit hit;
    if (!Physics::Raycast(from->position(), from->forward(), hit, Physics::Unlimited, CombatLayers::ShotMask)) return;
    if (IDamageable* d = IDamageable::Find(hit.transform))
        d->OnDamage(DamageData{DamageType, hitValue, SafeNormalize(hit.point - from->position()), hit.point,
                               hit.transform, {}});
}
