#pragma once
// The aid kit held as a weapon: the trigger plays the use animation and, 0.2 s later, heals the holder.
#include "combat/IWeaponConsumable.h"
#include "combat/IWeaponIK.h"
#include "combat/IWeaponLookOutControl.h"
#include "combat/RifleWeaponDataSO.h"
#include "combat/Weapon.h"
#include "platform/Routine.h"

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
