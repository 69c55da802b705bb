/*
 * Fills a dropdown with every weapon key in the catalogue and equips the chosen one on the owner.
 * Start selects the first entry, and later choices arrive through the dropdown's event; both end
 * in OnSelectWeapon, which frees a slot, loads the weapon into it and selects it.
 */
#include "actors/player/Dev_AllWeaponSelector.h"

#include "actors/player/PlayerEquipmentLoader.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "characters/Inventory.h"
#include "combat/weapons/WeaponDataSO.h"
#include "combat/weapons/Weapon_Grenade.h"
#include "frame/items/ItemsDatabase.h"

namespace {
void DestroyItem(Inventory& inventory, int slot) {
    if (InventorySystem::Item* item = inventory.ClearSlot(slot)) Destroy(item->gameObject());
}
}  // namespace

void Dev_AllWeaponSelector::Awake() {
    if (WeaponsDropDown) WeaponsDropDown->onValueChanged.AddListener(this, [this](int i) { OnSelectWeapon(i); });
}

void Dev_AllWeaponSelector::Start() {
    if (!WeaponsDropDown) return;
    std::vector<std::string> keys;
    if (ItemsDatabaseSO* db = ItemsDatabase::Get())
        for (WeaponDataSO* w : db->GetItemsOfType<WeaponDataSO>()) keys.push_back(w->Key);
    WeaponsDropDown->ClearOptions();
    WeaponsDropDown->AddOptions(keys);
    // The value is set silently so that the explicit call below is the one that equips.
    WeaponsDropDown->SetValueWithoutNotify(0);
    if (!keys.empty()) OnSelectWeapon(0);
}

void Dev_AllWeaponSelector::OnSelectWeapon(int itemIndex) {
    HumanoidEquipController* equip = WeaponOwner ? WeaponOwner->EquipController.Get() : nullptr;
    Inventory* inventory = equip ? equip->Inventory.Get() : nullptr;
    if (!WeaponsDropDown || !equip || !inventory || !EquipmentLoader) return;
    if (itemIndex < 0 || itemIndex >= static_cast<int>(WeaponsDropDown->options.size())) return;
    const std::string key = WeaponsDropDown->options[static_cast<size_t>(itemIndex)].text;
    // The held weapon is put away before its object may be destroyed.
    equip->ForceHideWeapon(false);
    int slot = Slot;
    // A negative slot means rotation: with A in 0 and B in 1, choosing C destroys B, moves A to 1
    // and loads C into 0. Slot 1 must be emptied before A moves there.
    if (slot < 0) {
        DestroyItem(*inventory, 1);
        if (InventorySystem::Item* previous = inventory->ClearSlot(0)) inventory->SetToSlot(1, previous, true);
        slot = 0;
    } else {
        DestroyItem(*inventory, slot);
    }
    EquipmentLoader->LoadFromKey(slot, key);
    if (auto* grenade = dynamic_cast<Weapon_Grenade*>(inventory->ItemAt(slot))) {
        grenade->CustomCount = 100;
        grenade->SetCount(100);
    }
    equip->SelectWeapon(slot);
}
