#pragma once
// A weapon data parameter at its current level, as the weapon needs it.
#include <string>

#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/WeaponDataSO.h"

struct WeaponDataValues {
    // Read in place (a copy of the parameter would copy its levels too, at a weapon's switch-on mid-fight).
    static bool TryGetFloat(WeaponDataSO* data, const std::string& key, float& out) {
        const UpgradeableParameter* p = data ? data->GetParameter(key) : nullptr;
        if (!p || p->Items.empty()) return false;
        out = p->ValueType == UpgradeableParameter::ValueTypes::Float ? p->GetValueF() : static_cast<float>(p->GetValueI());
        return true;
    }
    static bool TryGetInt(WeaponDataSO* data, const std::string& key, int& out) {
        const UpgradeableParameter* p = data ? data->GetParameter(key) : nullptr;
        if (!p || p->Items.empty()) return false;
        out = p->ValueType == UpgradeableParameter::ValueTypes::Float ? static_cast<int>(p->GetValueF()) : p->GetValueI();
        return true;
    }
    // The values every hit-scan gun reads from its data: damage, accuracy, pace (60 / shots per minute)
    // and the magazine size. Each is left as it is when the data lacks it; false when there is no magazine.
    static bool ReadGunBasics(WeaponDataSO* data, int& damage, float& accuracy, float& shotDelay, int& magazine) {
        int i = 0;
        float f = 0;
        if (TryGetInt(data, "伤害", i)) damage = i;
        if (TryGetFloat(data, "准度", f)) accuracy = f;
        if (TryGetInt(data, "射速", i) && i > 0) shotDelay = 60.0f / static_cast<float>(i);
        return TryGetInt(data, "量", magazine);
    }
    // Loads a hit-scan gun's data and reads its basics; the magazine, where the data has one, is the gun's
    // and full. False (nothing read) without data.
    static bool LoadGun(WeaponDataSO* data, IWeaponReloadable& gun, int& damage, float& accuracy, float& shotDelay) {
        if (!data) return false;
        data->Load();
        int magazine = 0;
        if (ReadGunBasics(data, damage, accuracy, shotDelay, magazine)) {
            gun.SetBullets(magazine);
            gun.SetBulletMax(magazine);
        }
        return true;
    }
};
