/*
 * Looks a parameter up by key and converts it from its stored type to the one asked for. A null
 * asset, an unknown key or an empty item list returns false and leaves out untouched, so a
 * caller's default survives.
 */
#pragma once
// A weapon data parameter at its current level, as the weapon needs it.
#include <string>

#include "combat/WeaponDataSO.h"

struct WeaponDataValues {
    static bool TryGetFloat(WeaponDataSO* data, const std::string& key, float& out) {
        UpgradeableParameter p;
        if (!data || !data->TryGetParameter(key, p) || p.Items.empty()) return false;
        out = p.ValueType == UpgradeableParameter::ValueTypes::Float ? p.GetValueF() : static_cast<float>(p.GetValueI());
        return true;
    }
    static bool TryGetInt(WeaponDataSO* data, const std::string& key, int& out) {
        UpgradeableParameter p;
        if (!data || !data->TryGetParameter(key, p) || p.Items.empty()) return false;
        // The cast drops the fraction: 2.9 becomes 2.
        out = p.ValueType == UpgradeableParameter::ValueTypes::Float ? static_cast<int>(p.GetValueF()) : p.GetValueI();
        return true;
    }
};
