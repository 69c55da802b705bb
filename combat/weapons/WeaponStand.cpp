/*
 * Turns a target point or a pair of angles into a clamped local rotation of WeaponPivot, with zero
 * roll.
 */
#include "combat/weapons/WeaponStand.h"

#include <algorithm>

void WeaponStand::Awake() {
    if (Target) Target->WeaponOnStand = true;
}

float WeaponStand::ClampPitch(float pitch) const {
    // Positive pitch turns the barrel downward: "no aiming down" caps it at level.
    return std::clamp(pitch, -AngleLimit.x, UpLimit ? 0.0f : AngleLimit.x);
}

float WeaponStand::ClampYaw(float yaw) const { return std::clamp(yaw, -AngleLimit.y, AngleLimit.y); }

Vector3 WeaponStand::LookAngles(Vector3 position) const {
    Transform* pivot = WeaponPivot.Get();
    const Vector3 dir = position - pivot->position();
    // A target on the pivot itself gives no direction, so the present angles are returned.
    if (dir.sqrMagnitude() < 1e-12f) return {FixAngle(pivot->localEulerAngles().x), FixAngle(pivot->localEulerAngles().y), 0};
    const Quaternion world = Quaternion::LookRotation(dir, transform()->up());
    Transform* parent = pivot->parent();
    // The limits are local, so the world rotation is brought into the parent's frame first.
    const Quaternion local = parent ? Quaternion::Inverse(parent->rotation()) * world : world;
    const Vector3 e = local.eulerAngles();
    // Signed angles are needed for clamping: 350 becomes -10 and passes a limit of 30, where 350
    // itself would be cut to 30.
    return {FixAngle(e.x), FixAngle(e.y), FixAngle(e.z)};
}

void WeaponStand::SetTarget(Vector3 position) {
    if (!WeaponPivot) return;
    const Vector3 e = LookAngles(position);
    // Roll stays at level: the look rotation keeps the stand's up.
    WeaponPivot->SetLocalRotation(Quaternion::Euler(ClampPitch(e.x), ClampYaw(e.y), 0));
}

void WeaponStand::SetAngle(float x, float y) {
    if (!WeaponPivot) return;
    WeaponPivot->SetLocalRotation(Quaternion::Euler(ClampPitch(FixAngle(x)), ClampYaw(FixAngle(y)), 0));
}
