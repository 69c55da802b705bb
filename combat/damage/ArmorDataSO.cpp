/*
 * Splits one hit between armor and body, by the absorption table when one is set and otherwise
 * point for point. The outputs start as an unchanged hit, so an early return means the armor
 * played no part.
 */
#include "combat/damage/ArmorDataSO.h"

#include <algorithm>

REGISTER_DATA_ASSET(ArmorDataSO);

void ArmorDataSO::Absorb(float armorValue, const DamageData& damage, float& newDamageValue,
                         float& newArmorValue) const {
    newDamageValue = damage.Value;
    newArmorValue = armorValue;
    if (armorValue < 1) return;
    if (const ArmorAbsorptionTableSO* table = AbsorptionTable.Get()) {
        ArmorAbsorptionTableSO::AbsorptionData data;
        if (!table->GetAbsorptionData(damage.Type, data)) return;
        // Armor 50, damage 20, multiplier 2 and absorption 0.5 leave 50 - 40 = 10 armor and 20 -
        // 10 = 10 damage.
        newArmorValue = std::max(0.0f, armorValue - data.ArmorDamageMultiplier * damage.Value);
        // The full fraction is cut even when the armor runs out on this hit.
        newDamageValue = std::max(0.0f, damage.Value - damage.Value * data.AbsorptionValue);
        return;
    }
    if (damage.Type == DamageTypes::Gas) return;
    // Armor 30 against damage 50 leaves 0 armor and 20 damage.
    newArmorValue = std::max(0.0f, armorValue - damage.Value);
    newDamageValue = std::max(0.0f, damage.Value - armorValue);
}

void ArmorDataSO::Read(const Json& json) {
    JsonRead::Field(json, "ArmorMax", ArmorMax);
    JsonRead::Field(json, "AbsorptionTable", AbsorptionTable);
}
