/*
 * Changes the weapon in hand along two paths. SelectWeapon tests whether a switch is allowed and
 * starts SwapWeaponIE, which runs HideWeaponIE on the held weapon and then ShowWeaponIE on the
 * next one. The Force methods stop that routine and make the whole change within the call. The
 * weapons controller holds the selected weapon, while SelectedSlot gives its inventory slot, or -1
 * for an empty hand or a weapon with no slot.
 */
#include "characters/HumanoidEquipController.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidMotion.h"
#include "characters/HumanoidWeaponsController.h"
#include "characters/Inventory.h"
#include "characters/WeaponLayersHandler.h"
#include "combat/damage/IHealth.h"
#include "combat/weapons/IWeaponConsumable.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/Weapon.h"
#include "platform/animation/Animation.h"
#include "platform/physics/Physics.h"

namespace {
// Seconds a swap clip takes to fade in; HideWeaponIE also waits this long before letting go of a
// weapon that has no slot.
constexpr float SwapFade = 0.25f;
}

Weapon* HumanoidEquipController::SelectedWeapon() const {
    return Owner && Owner->WeaponController ? Owner->WeaponController->SelectedWeapon.Get() : nullptr;
}

int HumanoidEquipController::SlotOf(const Weapon* w) const { return Inventory ? Inventory->ContainsInInventory(w) : -1; }

void HumanoidEquipController::Start() {
    // The event's value is ignored: OnHealthChanged asks the health itself whether the character
    // is alive.
    if (Owner)
        if (IHealth* h = Owner->Health()) h->IHealthChangedEvent().AddListener(this, [this](float) { OnHealthChanged(); });
}

bool HumanoidEquipController::CanSwitch() const {
    if (BlockSwitchInMotion && Owner && Owner->Motion && Owner->Motion->IsMoving) return false;
    if (!CanSwapWeapon) return false;
    if (Owner && Owner->WeaponController && Owner->WeaponController->SwapLock()) return false;
    return true;
}

bool HumanoidEquipController::SelectWeapon(int slotIndex) {
    // A slot of -1 is refused here, which is what SelectLastWeapon passes while no slot has been
    // remembered.
    if (!CanSwitch() || _swapCor.IsRunning() || slotIndex < 0 || !Inventory || Inventory->SlotCount() == 0 ||
        slotIndex >= Inventory->SlotCount())
        return false;
    auto* next = dynamic_cast<Weapon*>(Inventory->ItemAt(slotIndex));
    if (!next) return false;
    // A used-up consumable can still be drawn while it is loaded: Count 0 with 3 bullets passes,
    // Count 0 with 0 bullets or without a reloadable side is refused.
    if (auto* c = dynamic_cast<IWeaponConsumable*>(next); c && c->Count() <= 0) {
        auto* r = dynamic_cast<IWeaponReloadable*>(next);
        if (!(r && r->Bullets() > 0)) return false;
    }
    if (next == SelectedWeapon()) return false;
    // Must precede the next line, which overwrites the slot: going from 0 to 2 leaves 0 as the
    // last one. An empty hand (-1) keeps the older memory.
    if (SelectedSlot != -1) LastSelectedSlot = SelectedSlot;
    SelectedSlot = slotIndex;
    _swapCor = StartRoutine(SwapWeaponIE(next));
    return true;
}

// Null is a valid request here and empties the hand. Ammunition is not tested, and SelectedSlot is
// left for ShowWeaponIE to set.
bool HumanoidEquipController::SelectWeapon(Weapon* nextWeapon) {
    if (!CanSwitch() || _swapCor.IsRunning() || nextWeapon == SelectedWeapon()) return false;
    _swapCor = StartRoutine(SwapWeaponIE(nextWeapon));
    return true;
}

bool HumanoidEquipController::SelectLastWeapon() {
    if (!Inventory) return false;
    return SelectWeapon(LastSelectedSlot);
}

// Kinematic while held, so that physics does not move the weapon out of the hand; Release undoes
// this part.
void HumanoidEquipController::Grip(Weapon* w) {
    w->gameObject()->SetActive(true);
    if (auto* body = w->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
}

void HumanoidEquipController::Release(Weapon* w) {
    if (auto* body = w->GetComponent<Rigidbody>()) body->SetIsKinematic(false);
}

// A weapon the inventory does not take is handed back to physics instead of staying kinematic.
void HumanoidEquipController::PutBack(Weapon* w) {
    if (!Inventory || !Inventory->TryAttachToInventory(w)) Release(w);
}

void HumanoidEquipController::ForceSelectWeapon(Weapon* weapon) {
    if (!weapon || !Owner || !Owner->WeaponController) return;
    // Comes before the new selection because it clears the equip type and the selected weapon. It
    // also sends its own events, so listeners hear -1 first and the new slot after it.
    ForceHideWeapon(false);
    HumanoidWeaponsController* wc = Owner->WeaponController.Get();
    wc->SetEquipType(weapon);
    wc->SelectWeapon(weapon);
    if (WeaponLayersHandler* layer = wc->ShootingLayer()) layer->EnableLayer(weapon);
    Grip(weapon);
    SelectedSlot = SlotOf(weapon);
    PartialChangedEvent.Invoke(SelectedSlot);
    ChangedEvent.Invoke(SelectedSlot);
}

void HumanoidEquipController::ForceSelectWeapon(int slotIndex) {
    if (!Inventory || !Inventory->IsValidSlot(slotIndex) || !Owner || !Owner->WeaponController) return;
    auto* weapon = dynamic_cast<Weapon*>(Inventory->ItemAt(slotIndex));
    // An item that is not a weapon ends the call before the hide, so the current weapon stays in
    // hand.
    if (!weapon) return;
    ForceHideWeapon(false);
    HumanoidWeaponsController* wc = Owner->WeaponController.Get();
    wc->SetEquipType(weapon);
    wc->SelectWeapon(weapon);
    if (WeaponLayersHandler* layer = wc->ShootingLayer()) layer->EnableLayer(weapon);
    SelectedSlot = slotIndex;
    PartialChangedEvent.Invoke(SelectedSlot);
    ChangedEvent.Invoke(SelectedSlot);
}

void HumanoidEquipController::ForceHideWeapon(bool drop) {
    // A swap left running would resume later and select its weapon over this change. The lines
    // below reset what the stopped routine no longer gets to reset itself.
    if (_swapCor.IsRunning()) StopRoutine(_swapCor);
    _swapCor = {};
    _nextWeaponSwapBuffer.Reset();
    SwapAction = false;
    // Read before the controller's selection is cleared, since SelectedWeapon gets its answer from
    // there.
    Weapon* held = SelectedWeapon();
    if (Owner && Owner->WeaponController) {
        Owner->WeaponController->SetEquipNullType();
        Owner->WeaponController->SelectWeapon(nullptr);
    }
    if (held) {
        if (Owner && Owner->WeaponController)
            if (WeaponLayersHandler* layer = Owner->WeaponController->ShootingLayer()) layer->DisableLayer(held);
        if (drop) {
            Release(held);
        } else if (int slot = SlotOf(held); slot >= 0) {
            // A slot of 0 or more also proves that Inventory is set, as SlotOf gives -1 without
            // one.
            LastSelectedSlot = slot;
            Inventory->TryAttachToInventory(held);
        } else {
            Release(held);
        }
    }
    SelectedSlot = -1;
    PartialChangedEvent.Invoke(-1);
    HideEvent.Invoke();
    ChangedEvent.Invoke(-1);
}

void HumanoidEquipController::ForceEndCurrentSwap() {
    if (!_swapCor.IsRunning()) return;
    // When switching from A to B, A is still selected during the holster wait, so A is equipped
    // again; once A is put away, the buffer gives B. The target is taken now because
    // ForceHideWeapon clears both sources.
    Weapon* target = SelectedWeapon() ? SelectedWeapon() : _nextWeaponSwapBuffer.Get();
    if (target) {
        Ref<Weapon> keep = target;
        ForceSelectWeapon(keep.Get());
    } else {
        ForceHideWeapon(false);
    }
}

void HumanoidEquipController::DropSelected(Vector3 velocity, Vector3 angularVelocity) {
    Weapon* held = SelectedWeapon();
    if (!held) return;
    // Makes the body non-kinematic before the velocities are set on it, and clears the selection,
    // which is why the weapon was read first.
    ForceHideWeapon(true);
    if (auto* body = held->GetComponent<Rigidbody>()) {
        body->SetVelocity(velocity);
        body->SetAngularVelocity(angularVelocity);
        body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    }
}

void HumanoidEquipController::DropFromSlot(int slot, Vector3 velocity, Vector3 angularVelocity) {
    if (slot == SelectedSlot) {
        DropSelected(velocity, angularVelocity);
        return;
    }
    if (!Inventory || !Inventory->IsSlotContainsItem(slot)) return;
    InventorySystem::Item* item = Inventory->ClearSlot(slot);
    if (!item) return;
    if (auto* body = item->GetComponent<Rigidbody>()) {
        body->SetIsKinematic(false);
        body->SetVelocity(velocity);
        body->SetAngularVelocity(angularVelocity);
    }
    // Detaches the item from its parent but keeps its place in the world.
    item->transform()->SetParent(nullptr, true);
}

// Gives the lowest occupied slot, whatever kind of item is in it, or -1.
int HumanoidEquipController::FindSlotWithWeapon() const {
    if (!Inventory) return -1;
    for (int i = 0; i < Inventory->SlotCount(); ++i)
        if (Inventory->IsSlotContainsItem(i)) return i;
    return -1;
}

Routine HumanoidEquipController::SwapWeaponIE(Weapon* next) {
    SwapAction = true;
    StartSwapEvent.Invoke();
    // Kept in a member so that ForceEndCurrentSwap can find the target, and read again after the
    // hide, which takes several frames.
    _nextWeaponSwapBuffer = next;
    co_await HideWeaponIE();
    co_await ShowWeaponIE(_nextWeaponSwapBuffer.Get());
    _nextWeaponSwapBuffer.Reset();
    // Cleared before ChangedEvent, so a listener can already start another swap from its handler.
    _swapCor = {};
    SwapAction = false;
    ChangedEvent.Invoke(SelectedSlot);
}

void HumanoidEquipController::PlayEquipSound(AudioClip* clip) {
    if (AudioSource* source = EquipAudio.Get(); source && clip) source->PlayOneShot(clip);
}

Routine HumanoidEquipController::HideWeaponIE() {
    HumanoidWeaponsController* wc = Owner ? Owner->WeaponController.Get() : nullptr;
    WeaponLayersHandler* layer = wc ? wc->ShootingLayer() : nullptr;
    Animator* animator = Owner && Owner->Animation ? Owner->Animation->GetAnimator.Get() : nullptr;
    Ref<Weapon> held = SelectedWeapon();
    if (held && wc) {
        int slot = SlotOf(held.Get());
        // Also remembers the slot for switches started with a weapon pointer, so SelectLastWeapon
        // can go back after either kind.
        if (slot >= 0) LastSelectedSlot = slot;
        int layerIndex = layer ? layer->GetLayerIndexForWeapon(held.Get()) : 0;
        if (slot >= 0) {
            if (animator) animator->CrossFadeInFixedTime("Holster", SwapFade, layerIndex);
            PlayEquipSound(HideSound.Get());
            co_await Wait::Seconds(layer ? layer->GetLayerForWeapon(held.Get()).HideTime : 0);
            wc->SelectWeapon(nullptr);
            if (held) PutBack(held.Get());
        } else {
            // A weapon without a slot is let go in the world instead of being stored. On a stand
            // it needs no holster clip and no wait.
            if (!held->WeaponOnStand) {
                if (animator) animator->CrossFadeInFixedTime("HolsterOutside", SwapFade, layerIndex);
                co_await Wait::Seconds(SwapFade);
            }
            wc->SetEquipNullType();
            wc->SelectWeapon(nullptr);
            if (held) {
                if (layer) layer->DisableLayer(held.Get());
                Release(held.Get());
            }
        }
    }
    // Overwrites the target that SelectWeapon stored by index; ShowWeaponIE looks the slot up
    // again. The events below go out even if the hand was empty.
    SelectedSlot = -1;
    PartialChangedEvent.Invoke(-1);
    HideEvent.Invoke();
}

Routine HumanoidEquipController::ShowWeaponIE(Weapon* weapon) {
    Ref<Weapon> w = weapon;
    HumanoidWeaponsController* wc = Owner ? Owner->WeaponController.Get() : nullptr;
    WeaponLayersHandler* layer = wc ? wc->ShootingLayer() : nullptr;
    Animator* animator = Owner && Owner->Animation ? Owner->Animation->GetAnimator.Get() : nullptr;
    // The end of a switch to an empty hand: no clip and no wait, only the events with -1.
    if (!w || !wc) {
        SelectedSlot = -1;
    } else {
        int slot = Inventory ? SlotOf(w.Get()) : SelectedSlot;
        WeaponLayersHandler::LayerData data = layer ? layer->GetLayerForWeapon(w.Get()) : WeaponLayersHandler::LayerData{};
        int layerIndex = layer ? layer->GetLayerIndexForWeapon(w.Get()) : 0;
        if (slot >= 0) {
            wc->SetEquipType(w.Get());
            if (animator) animator->CrossFadeInFixedTime("Equip", SwapFade, layerIndex);
            // The two waits add up: with GripTime 0.3 and EquipTime 0.5 the weapon is in hand
            // after 0.3 s and the routine ends after 0.8 s.
            co_await Wait::Seconds(data.GripTime);
            PlayEquipSound(ShowSound.Get());
            // Tested again because the weapon may be gone after the wait.
            if (w) {
                wc->SelectWeapon(w.Get());
                Grip(w.Get());
            }
            SelectedSlot = slot;
            co_await Wait::Seconds(data.EquipTime);
        } else {
            // The maximum keeps short times from giving a negative wait: 0.8 waits 0.3 s, 0.4
            // waits 0 s.
            co_await Wait::Seconds(std::max(0.0f, data.HideHandDownTime - 0.5f));
            if (animator) animator->CrossFadeInFixedTime("EquipOutside", SwapFade, layerIndex);
            // Shorter than SwapFade, so the weapon is taken while the clip is still fading in.
            co_await Wait::Seconds(0.2f);
            if (w) {
                wc->SelectWeapon(w.Get());
                Grip(w.Get());
            }
            SelectedSlot = -1;
        }
    }
    PartialChangedEvent.Invoke(SelectedSlot);
    ShowEvent.Invoke(SelectedSlot);
}

// The drop is decided once per death: further hits on the body must not draw again and fling a weapon
// whose rigid body is already gone.
void HumanoidEquipController::OnHealthChanged() {
    IHealth* h = Owner ? Owner->Health() : nullptr;
    if (!h || h->IsAlive() || _deathHandled) return;
    // Set whatever the roll gives, so DroppedOnDeath is also true when the weapon stayed in hand.
    _deathHandled = true;
    // The comparison is strict: at 50 a roll of 49 drops the weapon and a roll of 50 does not, and
    // at 0 no roll does.
    if (DropOnDead && DropOnDeadProbability > static_cast<float>(Random::Range(0, 100))) {
        Vector3 v = Vector3::up() * Random::Range(DropOnDeadForceMin, DropOnDeadForce);
        Vector3 w{Random::Range(-DropOnDeadTorque, DropOnDeadTorque), Random::Range(-DropOnDeadTorque, DropOnDeadTorque),
                  Random::Range(-DropOnDeadTorque, DropOnDeadTorque)};
        DropSelected(v, w);
        return;
    }
    // Without a drop the weapon stays selected and loses its rigid body, so physics no longer
    // moves it on its own.
    if (Weapon* held = SelectedWeapon())
        if (auto* body = held->GetComponent<Rigidbody>()) Destroy(body);
}
