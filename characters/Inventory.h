/*
 * Declares slot storage in which a slot's number is its position in Slots, with bounds-checked
 * reading through ItemAt and changes announced by UpdateEvent.
 */
#pragma once
// A fixed set of slots, each holding one item that hangs on an attach point of the body.
#include <vector>

#include "characters/Item.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class Humanoid;
class Weapon;

class Inventory : public SceneComponent {
public:
    struct SlotData {
        Ref<InventorySystem::Item> Item;
        Ref<Transform> AttachPoint;  // empty: the inventory's own transform
    };

    Ref<Humanoid> Target;
    std::vector<SlotData> Slots;
    // When true, Awake hangs and notifies the items already assigned in Slots; when false, it does
    // nothing.
    bool ManualFill = true;
    // Carries no arguments, so a listener has to read the slots again to learn what changed.
    SceneEvent<> UpdateEvent;

    void Awake() override;

    // Signed, so that IsValidSlot compares a negative index correctly.
    int SlotCount() const { return static_cast<int>(Slots.size()); }
    bool IsValidSlot(int index) const { return index >= 0 && index < SlotCount(); }
    InventorySystem::Item* ItemAt(int index) const { return IsValidSlot(index) ? Slots[index].Item.Get() : nullptr; }

    void SetToSlot(int index, InventorySystem::Item* item, bool attach);
    InventorySystem::Item* ClearSlot(int index);
    bool IsSlotContainsItem(int slotIndex) const;
    int ContainsInInventory(const Weapon* weapon) const;
    bool TryAttachToInventory(Weapon* weapon);
    bool TryAttachToSlotPoint(int slotIndex, Transform* itemTransform);
    void OnWeaponSwaped(Weapon* prev, Weapon* next);

private:
    void Hang(int slotIndex, Transform* itemTransform);
};
