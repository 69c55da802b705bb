#pragma once
// The catalogue entry of an outfit: how it is worn, and the health, armor and gas filter it gives.
#include <string>

#include "combat/damage/ArmorDataSO.h"
#include "frame/items/ItemDataSO.h"
#include "frame/player/OutfitTypes.h"

class OutfitItemDataSO : public ItemDataSO {
public:
    enum class ConnectTypes { Object = 0, Skinned = 1 };

    std::string Name;
    std::string Tags;
    ConnectTypes ModelType = ConnectTypes::Object;
    OutfitTypes OutfitType = OutfitTypes::All;
    bool GasFilter = false;
    int AddHealth = 0;
    AssetRef<ArmorDataSO> Armor;

    int ArmorValueMax() const {
        const ArmorDataSO* armor = Armor.Get();
        return armor ? armor->ArmorMax : 0;
    }

    void Read(const Json& json) override;
};
