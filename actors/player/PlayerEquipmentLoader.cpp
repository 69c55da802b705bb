/*
 * Turns the configured load source into live items in the inventory. Load runs once and hands each
 * of the four slots to LoadFromKey or LoadFromObject, and both end in Put, which checks the
 * instance and stores it. Clear empties the inventory and lifts the loaded mark, so it has to come
 * before a second Load.
 */
#include "actors/player/PlayerEquipmentLoader.h"

#include "characters/Inventory.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/player/UserData.h"

PlayerEquipmentData* PlayerEquipmentLoader::Record() {
    UserData* root = UserData::Instance.Get();
    return root ? root->EquipmentData.Get() : nullptr;
}

bool PlayerEquipmentLoader::IsSlotActive(int slotIndex) const {
    switch (slotIndex) {
        case 0: return ActiveFirst;
        case 1: return ActiveSecond;
        case 2: return ActiveGrenade1;
        case 3: return ActiveGrenade2;
        default: return false;
    }
}

// Maps an inventory index to the slot of the stored record that feeds it: index 1 gives
// SecondSlotEquip, which is ShotgunSlot by default. LoadFromKey rejects other indices through
// IsSlotActive before the MainSlot fallback could matter.
PlayerEquipmentLoader::SlotTypes PlayerEquipmentLoader::GetEquipOfSlotIndex(int index) const {
    switch (index) {
        case 0: return FirstSlotEquip;
        case 1: return SecondSlotEquip;
        case 2: return GrenadeSlotEquip1;
        case 3: return GrenadeSlotEquip2;
        default: return SlotTypes::MainSlot;
    }
}

void PlayerEquipmentLoader::Load() {
    if (_isLoaded) return;
    // Set before any slot is filled, so a pass that finds no record still counts as loaded and
    // only Clear allows another try.
    _isLoaded = true;
    switch (LoadSource) {
        case LoadSources::UserData:
            if (PlayerEquipmentData* record = Record())
                for (int i = 0; i < 4; ++i) LoadFromKey(i, record->GetItemFromSlot(GetEquipOfSlotIndex(i)));
            break;
        case LoadSources::Keys: {
            const std::string* keys[4] = {&KeyFirst, &KeySecond, &KeyGrenade1, &KeyGrenade2};
            for (int i = 0; i < 4; ++i) LoadFromKey(i, *keys[i]);
            break;
        }
        case LoadSources::Templates:
        case LoadSources::InstancedTemplates: {
            const ItemSource* sources[4] = {&TemplateFirst, &TemplateSecond, &TemplateGrenade1, &TemplateGrenade2};
            for (int i = 0; i < 4; ++i) LoadFromObject(i, *sources[i]);
            break;
        }
    }
}

void PlayerEquipmentLoader::Clear() {
    if (::Inventory* inv = Inventory.Get()) {
        for (int i = 0; i < inv->SlotCount(); ++i) {
            InventorySystem::Item* item = inv->ItemAt(i);
            if (!item) continue;
            // Placed scene objects are the loader's source, not copies: give them back instead of
            // destroying them, or the next Load would find nothing to fill with.
            if (LoadSource == LoadSources::InstancedTemplates) inv->ClearSlot(i);
            else Destroy(item->gameObject());
        }
    }
    _isLoaded = false;
}

void PlayerEquipmentLoader::LoadFromKey(int slotIndex, const std::string& keyIn) {
    if (!IsSlotActive(slotIndex)) return;
    std::string key = keyIn;
    // The record only fills in for a key that was left empty; a key that is set wins. The UserData
    // source is left out because its keys were already read from the record.
    if (key.empty() && OverrideFromUserData && LoadSource != LoadSources::UserData)
        if (PlayerEquipmentData* record = Record()) key = record->GetItemFromSlot(GetEquipOfSlotIndex(slotIndex));
    ItemDataSO* data = nullptr;
    // An unknown key or an item without a template leaves the slot as it is.
    if (key.empty() || !ItemsDatabase::GetFromKey(key, data) || !data || !data->ObjectTemplate) return;
    Put(slotIndex, Instantiate(*data->ObjectTemplate));
}

void PlayerEquipmentLoader::LoadFromObject(int slotIndex, const ItemSource& source) {
    if (!IsSlotActive(slotIndex)) return;
    SceneObject* instance = nullptr;
    if (LoadSource == LoadSources::Templates && source.Template) instance = Instantiate(*source.Template);
    else if (LoadSource == LoadSources::InstancedTemplates) instance = source.Object.Get();
    if (instance) {
        Put(slotIndex, instance);
        return;
    }
    // Reached only when the slot has no object of its own; LoadFromKey then takes the key from the
    // stored record.
    if (OverrideFromUserData && LoadSource != LoadSources::UserData) LoadFromKey(slotIndex, std::string());
}

void PlayerEquipmentLoader::Put(int slotIndex, SceneObject* instance) {
    if (!instance) return;
    auto* item = instance->GetComponent<InventorySystem::Item>();
    // An instance that cannot be stored is destroyed, so it does not stay loose in the level.
    if (!item || !Inventory) {
        Destroy(instance);
        return;
    }
    Inventory->SetToSlot(slotIndex, item, true);
}
