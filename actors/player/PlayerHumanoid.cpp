/*
 * Asks the equip controller for the first weapon at Start. A slot number of 0 or more outranks
 * StarterItem, and InstantlySelectStarterItem picks the forced selection over the ordinary one.
 * The slot check needs the inventory filled by then.
 */
#include "actors/player/PlayerHumanoid.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "characters/Inventory.h"
#include "combat/weapons/Weapon.h"

void PlayerHumanoid::Start() {
    if (!AutoStarterItem) return;
    Humanoid* hub = Controlled.Get();
    HumanoidEquipController* equip = hub ? hub->EquipController.Get() : nullptr;
    if (!equip) return;
    if (StarterItemSlot >= 0) {
        int slot = StarterItemSlot;
        ::Inventory* inv = equip->Inventory.Get();
        // An empty starting slot falls back to one that holds a weapon; a negative answer means
        // there is none.
        if (!inv || !inv->IsSlotContainsItem(slot)) slot = equip->FindSlotWithWeapon();
        if (slot < 0) return;
        if (InstantlySelectStarterItem) equip->ForceSelectWeapon(slot);
        else equip->SelectWeapon(slot);
    } else if (Weapon* w = StarterItem.Get()) {
        if (InstantlySelectStarterItem) equip->ForceSelectWeapon(w);
        else equip->SelectWeapon(w);
    }
}

Weapon* PlayerHumanoid::GetWeaponInChilds(Transform* parent) {
    if (!parent) return nullptr;
    for (Transform* child : parent->children())
        if (auto* w = child->gameObject()->GetComponent<Weapon>()) return w;
    return nullptr;
}
