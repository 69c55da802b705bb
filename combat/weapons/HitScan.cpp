/*
 * Resolves a shot at once with a single ray. Fire damages what it hits, then notifies a
 * shot-through object, places the impact and raises the hit channel; a miss does none of this and
 * only sets the end point. Tracer is separate, so the caller passes it the end that Fire returned.
 */
#include "combat/weapons/HitScan.h"

#include <algorithm>

#include "combat/effects/BulletImpactsManager.h"
#include "combat/effects/BulletTracer.h"
#include "combat/CombatLayers.h"
#include "combat/damage/IDamageable.h"
#include "combat/damage/IShotThrough.h"

float HitScan::Shot::Falloff(float distance) const {
    if (!decay || decay->length() == 0) return 1;
    // With a decayDistance of 50, a hit at 20 reads the curve at 0.4 and one at 80 reads it at 1.
    const float t = decayDistance == 0 ? 0 : std::clamp(distance / decayDistance, 0.0f, 1.0f);
    return decay->Evaluate(t);
}

bool HitScan::Fire(Vector3 muzzle, Vector3 aimPoint, Vector3 missEnd, const Shot& shot, RaycastHit& hit, Vector3& end) {
    if (!Physics::Raycast(muzzle, aimPoint - muzzle, hit, Physics::Unlimited, CombatLayers::ShotMask)) {
        end = missEnd;
        return false;
    }
    end = hit.point;
    const Vector3 dir = SafeNormalize(hit.point - muzzle);
    // Held as a Ref because OnDamage may destroy the object; it is checked again before the
    // shot-through call.
    Ref<Transform> hitT = hit.transform;
    const float k = shot.Falloff(Vector3::Distance(muzzle, hit.point));
    if (IDamageable* d = IDamageable::Find(hit.transform)) {
        // A damage of 40 at a fall-off of 0.5 deals 17 to 20. The shot-through call below draws
        // its own random factor, so its value can differ.
        d->OnDamage(DamageData{shot.type, k * DamageFactor() * shot.damage, dir, hit.point, hit.transform, {}});
        if (shot.hitWithDamageEvent) shot.hitWithDamageEvent->Call(EventValues{std::any(shot.ownerId)});
    }
    if (shot.callShotThrough && hitT)
        if (auto* st = hitT->gameObject()->GetComponent<IShotThrough>())
            st->OnShot(shot.type, k * DamageFactor() * shot.damage, dir, hit.point, hitT.Get());
    BulletImpactsManager::Impact(hit);
    // Raised for anything hit, walls included, unlike the damage channel above.
    if (shot.hitEvent) shot.hitEvent->Call(EventValues{std::any(hit.material)});
    return true;
}

void HitScan::Tracer(const ObjectTemplate& tracer, Vector3 muzzle, Vector3 end) {
    if (!tracer.IsValid()) return;
    SceneObject* o = Instantiate(tracer, muzzle, Quaternion::identity());
    if (!o) return;
    if (auto* t = o->GetComponent<BulletTracer>()) t->InitTracer(muzzle, end);
}
