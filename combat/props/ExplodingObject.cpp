#include "combat/props/ExplodingObject.h"

#include "combat/damage/SphericalDamageTool.h"
#include "platform/animation/CameraShake.h"

void ExplodingObject::OnDamage(DamageData damage) {
    if (CanReceiveDamage && _isAlive) Explode();
}

void ExplodingObject::Explode() {
    // A scripted call used to leave the prop alive, so a neighbour's blast (or its own) set it off again.
    if (!_isAlive) return;
    _isAlive = false;
    Transform* pivot = ExplosionPivot ? ExplosionPivot.Get() : transform();
    const Vector3 centre = pivot->position();
    if (Transform* d = DetachableObject.Get()) d->SetParent(nullptr, true);
    if (SpawnObject.IsValid()) Instantiate(SpawnObject, centre, pivot->rotation());
    SphericalDamageTool::ExplosionWOBlocking(centre, Radius, Damage, Force, transform());
    if (CameraShaker* shaker = CameraShaker::Instance.Get())
        shaker->Shake(CameraShakePresets::Explosion3D(ShakeStrength, ShakeDuration));
    ExplosionEvent.Invoke();
    Destroy(gameObject());
}
