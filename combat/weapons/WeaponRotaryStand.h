#pragma once
// A tower that turns slowly toward the target about its own vertical axis, with a gun on it that only pitches.
#include "combat/weapons/WeaponStand.h"

class WeaponRotaryStand : public WeaponStand {
public:
    Ref<Transform> TowerPivot;
    float RotateSpeed = 2;

    void SetTarget(Vector3 position) override;
    void RotateTower(Vector3 position);
    void RotateWeapon(Vector3 position);
};
