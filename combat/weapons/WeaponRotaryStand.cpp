#include "combat/weapons/WeaponRotaryStand.h"

#include "platform/core/Time.h"

void WeaponRotaryStand::SetTarget(Vector3 position) {
    RotateTower(position);
    RotateWeapon(position);
}

void WeaponRotaryStand::RotateTower(Vector3 position) {
    Transform* tower = TowerPivot.Get();
    if (!tower) return;
    const Vector3 d = position - tower->position();
    const Vector3 f = tower->forward();
    float a = 0;
    if (d.magnitude() * f.magnitude() >= 1e-15f) {
        a = Vector3::Angle(f, d);
        if (Vector3::Cross(f, d).y < 0) a = -a;
    }
    // Each frame covers a share of the remaining angle.
    tower->SetRotation(Quaternion::AngleAxis(a * Time::deltaTime() * RotateSpeed, tower->up()) * tower->rotation());
}

void WeaponRotaryStand::RotateWeapon(Vector3 position) {
    if (!WeaponPivot) return;
    const Vector3 e = LookAngles(position);
    // The gun follows by pitch only; its heading is the tower's.
    WeaponPivot->SetLocalRotation(Quaternion::Euler(ClampPitch(e.x), 0, 0));
}
