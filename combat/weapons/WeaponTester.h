#pragma once
// A test panel's buttons on a weapon: trigger down, held, up, and reload.
#include "combat/weapons/Weapon.h"
#include "platform/core/Scene.h"

class WeaponTester : public SceneComponent {
public:
    Ref<Weapon> Target;

    void ShootDown();
    void ShootPress();
    void ShootUp();
    void Reload();
};
