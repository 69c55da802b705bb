/*
 * Points a gun pivot at a position or at given angles, with both routes ending in Apply, which
 * enforces the limits.
 */
#include "actors/vehicles/GunMount.h"

#include <algorithm>

#include "combat/weapons/Weapon.h"

void GunMount::Awake() {
    if (Weapon* w = Target.Get()) w->WeaponOnStand = true;
}

void GunMount::SetTarget(Vector3 position) {
    Transform* pivot = WeaponPivot.Get();
    if (!pivot) return;
    const Vector3 dir = position - pivot->position();
    if (dir.sqrMagnitude() < 1e-10f) return;
    // The pivot first turns freely, then its local angles are read back, so the limits hold
    // relative to the mount. An angle read as 350 becomes -10; unconverted, it would be clamped to
    // the wrong side.
    pivot->SetRotation(Quaternion::LookRotation(dir, transform()->up()));
    const Vector3 e = pivot->localEulerAngles();
    Apply(FixAngle(e.x), FixAngle(e.y));
}

void GunMount::SetAngle(float x, float y) { Apply(FixAngle(x), FixAngle(y)); }

void GunMount::Apply(float pitch, float yaw) {
    Transform* pivot = WeaponPivot.Get();
    if (!pivot) return;
    // A positive pitch looks down: the up limit keeps it at or above level.
    pitch = std::clamp(pitch, -AngleLimit.x, UpLimit ? 0.0f : AngleLimit.x);
    yaw = std::clamp(yaw, -AngleLimit.y, AngleLimit.y);
    pivot->SetLocalEulerAngles({pitch, yaw, 0});
}
