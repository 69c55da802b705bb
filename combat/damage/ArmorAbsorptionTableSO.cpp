/*
 * Finds armor figures by damage type with a linear scan over entries that Read fills from JSON.
 */
#include "combat/damage/ArmorAbsorptionTableSO.h"

REGISTER_DATA_ASSET(ArmorAbsorptionTableSO);

bool ArmorAbsorptionTableSO::GetAbsorptionData(DamageTypes type, AbsorptionData& data) const {
    for (const auto& item : Items)
        if (item.DamageType == type) {
            data = item;
            return true;
        }
    // Overwrites whatever the caller passed in, so figures from an earlier lookup cannot linger.
    data = AbsorptionData{};
    return false;
}

void ArmorAbsorptionTableSO::Read(const Json& json) {
    const Json* list = JsonRead::List(json, "Items", "a list of absorption entries");
    // Comes before the clear, so without a list the present Items stay.
    if (!list) return;
    Items.clear();
    for (const auto& e : *list) {
        if (!e.is_object()) continue;
        AbsorptionData d;
        JsonRead::Field(e, "DamageType", d.DamageType);
        JsonRead::Field(e, "AbsorptionValue", d.AbsorptionValue);
        JsonRead::Field(e, "ArmorDamageMultiplier", d.ArmorDamageMultiplier);
        Items.push_back(d);
    }
}
