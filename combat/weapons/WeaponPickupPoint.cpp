/*
 * Lends a weapon to the humanoid whose ID matches RecipientID and locks its weapon switching until
 * the loan ends. The loan ends on leaving the zone or, with DropAfterShoot, on the weapon's first
 * shot.
 */
#include "combat/weapons/WeaponPickupPoint.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"

void WeaponPickupPoint::Awake() {
    if (DropAfterShoot && Weapon) Weapon->ShootEvent.AddListener(this, [this] { DropWeapon(); });
}

void WeaponPickupPoint::Enter(SceneObject* other) {
    if (!Enabled || !other || !Weapon) return;
    auto* h = other->GetComponent<Humanoid>();
    if (!h || h->ID != RecipientID || !h->EquipController) return;
    // Must run before _recipient is replaced: the token belongs to the earlier recipient's event.
    StopListening();
    _recipient = h;
    HumanoidEquipController* equip = h->EquipController.Get();
    // Subscribed ahead of SelectWeapon so that the change it causes can be heard.
    _changedToken = equip->ChangedEvent.AddListener(this, [this](int slot) { OnWeaponChanged(slot); });
    equip->ForceEndCurrentSwap();
    equip->SelectWeapon(Weapon.Get());
    equip->CanSwapWeapon = false;
}

void WeaponPickupPoint::OnWeaponChanged(int) {
    WeaponTakenEvent.Invoke();
    StopListening();
}

void WeaponPickupPoint::StopListening() {
    if (_changedToken && _recipient && _recipient->EquipController)
        _recipient->EquipController->ChangedEvent.RemoveListener(_changedToken);
    _changedToken = 0;
}

void WeaponPickupPoint::Exit(SceneObject* other) {
    if (_recipient && other == _recipient->gameObject()) DropWeapon();
}

void WeaponPickupPoint::DropWeapon() {
    if (!_recipient) return;
    StopListening();
    if (HumanoidEquipController* equip = _recipient->EquipController.Get()) {
        equip->CanSwapWeapon = true;
        // The motion block is lifted just for this switch, then put back as it was found.
        const bool block = equip->BlockSwitchInMotion;
        equip->BlockSwitchInMotion = false;
        equip->SelectLastWeapon();
        equip->BlockSwitchInMotion = block;
    }
    _recipient.Reset();
}
