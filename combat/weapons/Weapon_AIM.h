#pragma once
// The aid kit held as a weapon: the trigger plays the use animation and, 0.2 s later, heals the holder.
#include "combat/weapons/IWeaponConsumable.h"
#include "combat/weapons/IWeaponIK.h"
#include "combat/weapons/IWeaponLookOutControl.h"
#include "combat/weapons/RifleWeaponDataSO.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Routine.h"

class Weapon_AIM : public Weapon, public IWeaponLookOutControl, public IWeaponIK, public IWeaponConsumable {
public:
    Ref<SceneObject> Visual;
    AssetRef<RifleWeaponDataSO> WeaponData;

    Weapon_AIM() {
        Type = WeaponType::UsageItem;
        _count = 3;
    }
    void Start() override;
    void OnActionStart() override;
    void OnActionEnd(bool canceled) override;
    void Show() {
        if (SceneObject* v = Visual.Get()) v->SetActive(Count() > 0);
    }
    int HealPerUse() const { return _health; }

private:
    Routine ApplyIE();
    int _health = 10;
};
