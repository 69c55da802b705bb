#pragma once
// A weapon casts shadows only while it is in the hand or lying loose, not while it hangs in a holster slot.
#include "combat/weapons/Weapon.h"
#include "frame/utils/ShadowcaserSwitcher.h"

class WeaponShadowController : public ShadowcaserSwitcher {
public:
    Ref<Weapon> Owner;

    void Awake() override;
};
