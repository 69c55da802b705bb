/*
 * Sets off an area explosion: ExplosionEvent is raised first, then damage is dealt and the camera
 * shaken if a shaker exists. The overload without a position uses the object's own and hands over
 * to the other.
 */
#include "combat/weapons/ExplodingCollision.h"

#include "combat/damage/SphericalDamageTool.h"
#include "platform/animation/CameraShake.h"

void ExplodingCollision::Explosion() { Explosion(transform()->position()); }

void ExplodingCollision::Explosion(Vector3 position) {
    ExplosionEvent.Invoke();
    SphericalDamageTool::Explosion(position, ExplosionRadius, ExplosionDamage, ExplosionForce, transform());
    if (CameraShaker* shaker = CameraShaker::Instance.Get()) shaker->Shake(CameraShakePresets::Explosion3D(10, 2));
}
