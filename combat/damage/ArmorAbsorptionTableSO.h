#pragma once
#include <vector>

#include "combat/damage/DamageTypes.h"
#include "platform/core/Assets.h"

class ArmorAbsorptionTableSO : public DataAsset {
public:
    struct AbsorptionData {
        DamageTypes DamageType = DamageTypes::None;
        float AbsorptionValue = 0;        // fraction of the damage the armor stops
        float ArmorDamageMultiplier = 0;  // armor points lost per damage point
    };
    std::vector<AbsorptionData> Items;

    // The first entry for the type; false with an all-zero record when there is none.
    bool GetAbsorptionData(DamageTypes type, AbsorptionData& data) const;
    void Read(const Json& json) override;
};
