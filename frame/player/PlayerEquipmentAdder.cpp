/*
 * Forwards count changes to the static functions of PlayerEquipmentData, so no equipment component
 * has to be present. The overloads without a key take it from Item.
 */
#include "frame/player/PlayerEquipmentAdder.h"

#include "frame/player/PlayerEquipmentData.h"

std::string PlayerEquipmentAdder::ItemKey() const {
    if (const ItemDataSO* item = Item.Get()) return item->Key;
    Log::Error("Item is not set", gameObject());
    return {};
}

void PlayerEquipmentAdder::SetItemCount(int count) {
    const std::string key = ItemKey();
    // An empty key would otherwise write an entry named just "_count".
    if (!key.empty()) PlayerEquipmentData::SetItemCount(key, count);
}

void PlayerEquipmentAdder::SetItemCount(const std::string& key, int count) { PlayerEquipmentData::SetItemCount(key, count); }

void PlayerEquipmentAdder::AddItemCount(int count) {
    const std::string key = ItemKey();
    if (!key.empty()) PlayerEquipmentData::AddItemCount(key, count);
}

void PlayerEquipmentAdder::AddItemCount(const std::string& key, int count) { PlayerEquipmentData::AddItemCount(key, count); }
