#pragma once
// The rifle the soldier template carries: hand points, a shoot point and a magazine. It fires nothing
// itself; the shooting rifle replaces it in the weapon templates.
#include "combat/weapons/IWeaponIK.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/Weapon.h"

class TemplateRifle : public Weapon, public IWeaponIK, public IWeaponReloadable {
public:
    int starts = 0, presses = 0, ends = 0, canceledEnds = 0;
    void OnActionStart() override { ++starts; }
    void OnActionPress() override { ++presses; }
    void OnActionEnd(bool canceled) override { ++ends; if (canceled) ++canceledEnds; }
};
