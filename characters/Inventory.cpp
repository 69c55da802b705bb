/*
 * Keeps the slot list, its events and the scene hierarchy in step when items are stored, removed
 * or hung on the body. SetToSlot and ClearSlot change what a slot holds, notify the item and then
 * raise UpdateEvent. The TryAttach methods only move a transform to an attach point and leave slot
 * contents and events alone. Both routes place objects through Hang, which expects its callers to
 * have checked the index and the transform.
 */
#include "characters/Inventory.h"

#include "characters/ItemConnectPoint.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

void Inventory::Awake() {
    if (!ManualFill) return;
    // Items already assigned in the slots go through SetToSlot so that they are hung and notified
    // like later ones. Two filled slots raise UpdateEvent three times: once for each, then once at
    // the end, which also reaches listeners of an empty inventory.
    for (int i = 0; i < SlotCount(); ++i)
        if (Slots[i].Item) SetToSlot(i, Slots[i].Item.Get(), true);
    UpdateEvent.Invoke();
}

void Inventory::SetToSlot(int index, InventorySystem::Item* item, bool attach) {
    if (!IsValidSlot(index)) {
        Log::Error(fmt::format("Slot {0} not exist", index), gameObject());
        return;
    }
    // A null item is accepted and leaves the slot empty; hanging and Attached() are then skipped,
    // but UpdateEvent still fires.
    Slots[index].Item = item;
    if (attach && item) Hang(index, item->transform());
    if (item) item->Attached();
    UpdateEvent.Invoke();
}

InventorySystem::Item* Inventory::ClearSlot(int index) {
    if (!IsValidSlot(index)) {
        Log::Error(fmt::format("Slot {0} not exist", index), gameObject());
        return nullptr;
    }
    // Read before the reset, because the slot's reference is gone afterwards and the item must
    // still be notified and returned. The null result stands for an empty slot as well as a bad
    // index.
    InventorySystem::Item* item = Slots[index].Item.Get();
    Slots[index].Item.Reset();
    if (item) item->Deattached();
    UpdateEvent.Invoke();
    return item;
}

// Callers are asked to stay in range; a stray index reads as an empty slot instead of past the array.
bool Inventory::IsSlotContainsItem(int slotIndex) const { return ItemAt(slotIndex) != nullptr; }

int Inventory::ContainsInInventory(const Weapon* weapon) const {
    // Without this check a null weapon would compare equal to the first empty slot and return its
    // index.
    if (!weapon) return -1;
    for (int i = 0; i < SlotCount(); ++i)
        if (Slots[i].Item.Get() == weapon) return i;
    return -1;
}

bool Inventory::TryAttachToInventory(Weapon* weapon) {
    if (!weapon) return false;
    int slot = ContainsInInventory(weapon);
    if (slot < 0) return false;
    Hang(slot, weapon->transform());
    return true;
}

// Refuses an index past the last slot as well as a negative one: there is no attach point to read there.
bool Inventory::TryAttachToSlotPoint(int slotIndex, Transform* itemTransform) {
    if (!IsValidSlot(slotIndex) || !itemTransform) return false;
    Hang(slotIndex, itemTransform);
    return true;
}

void Inventory::OnWeaponSwaped(Weapon* prev, Weapon* next) {
    // A weapon that sits in no slot stays where it is, since the lookup yields -1.
    if (prev) TryAttachToInventory(prev);
}

void Inventory::Hang(int slotIndex, Transform* item) {
    SceneObject* object = item->gameObject();
    // A kinematic body is not driven by forces or gravity, so it cannot pull the item off its
    // attach point.
    if (auto* body = object->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    Vector3 p;
    Quaternion r = Quaternion::identity();
    if (auto* marker = object->GetComponentInChildren<ItemConnectPoint>(true)) {
        p = marker->transform()->localPosition();
        r = marker->transform()->localRotation();
    }
    Transform* parent = Slots[slotIndex].AttachPoint ? Slots[slotIndex].AttachPoint.Get() : transform();
    item->SetParent(parent, false);
    // The inverse cancels the marker's own rotation, so a marker directly under the item ends up
    // facing as the parent does. Rotation has to come before position, because TransformVector
    // below uses the item's current rotation.
    item->SetLocalRotation(Quaternion::Inverse(r));
    // Shifts the item so that the marker, not the item's origin, meets the parent. With the parent
    // at (1, 1, 1), no rotation, unit scale and a marker at (0, 0, 0.2), the item goes to (1, 1,
    // 0.8) and the marker lands on (1, 1, 1).
    item->SetPosition(parent->position() - item->TransformVector(p));
}
