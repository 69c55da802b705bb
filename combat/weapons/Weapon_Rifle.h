#pragma once
// The automatic hit-scan gun of the player and the soldiers: paced shots while the trigger is held, three
// fire modes, a magazine the holder's animation reloads.
#include "combat/weapons/IWeaponIK.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/RifleFire.h"
#include "combat/weapons/Weapon.h"

class Weapon_Rifle : public Weapon, public RifleFire, public IWeaponIK, public IWeaponReloadable {
public:
    Weapon_Rifle();
    void Awake() override { ApplyWeaponData(); }
    void ApplyWeaponData();

    void OnActionStart() override { _shootingInput = true; }
    void OnActionEnd(bool canceled) override { _shootingInput = false; }
    void Update() override;

    // One hit-scan shot from the muzzle; returns the end point.
    Vector3 Shoot();

private:
    void ShootingUpdate();
    bool _shootingInput = false;
};
