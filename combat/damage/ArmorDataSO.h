#pragma once
#include "combat/damage/ArmorAbsorptionTableSO.h"
#include "combat/damage/DamageData.h"

class ArmorDataSO : public DataAsset {
public:
    int ArmorMax = 100;
    AssetRef<ArmorAbsorptionTableSO> AbsorptionTable;  // may be empty

    // One hit against armorValue points of armor. Never negative armor, never negative damage.
    void Absorb(float armorValue, const DamageData& damage, float& newDamageValue, float& newArmorValue) const;
    void Read(const Json& json) override;
};
