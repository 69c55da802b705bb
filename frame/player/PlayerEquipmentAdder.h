#pragma once
// Lets scene events set or add item counts.
#include <string>

#include "frame/items/ItemDataSO.h"
#include "platform/core/Object.h"

class PlayerEquipmentAdder : public SceneComponent {
public:
    AssetRef<ItemDataSO> Item;

    void SetItemCount(int count);
    void SetItemCount(const std::string& key, int count);
    void AddItemCount(int count);
    void AddItemCount(const std::string& key, int count);

private:
    // Item's key, or empty (logged) when Item is unset.
    std::string ItemKey() const;
};
