#pragma once
// Hands a fixed weapon to the player while the player stands in a zone, and takes it back on leaving (or
// after one shot). Enter and Exit are bound to the zone's trigger.
#include <string>

#include "combat/weapons/Weapon.h"
#include "platform/core/Events.h"
#include "platform/core/Scene.h"

class Humanoid;

class WeaponPickupPoint : public SceneComponent {
public:
    bool Enabled = true;
    Ref<::Weapon> Weapon;
    std::string RecipientID = "Player";
    bool DropAfterShoot = false;
    SceneEvent<> WeaponTakenEvent;

    void Awake() override;
    void Enter(SceneObject* other);
    void Exit(SceneObject* other);
    void DropWeapon();
    Humanoid* Recipient() const { return _recipient.Get(); }

private:
    void OnWeaponChanged(int slot);
    void StopListening();
    Ref<Humanoid> _recipient;
    ListenerToken _changedToken = 0;
};
