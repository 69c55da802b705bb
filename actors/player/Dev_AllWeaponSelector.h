#pragma once
// Test scenes: a dropdown of every weapon in the catalogue that puts the chosen one in the player's hand.
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

class Humanoid;
class PlayerEquipmentLoader;

class Dev_AllWeaponSelector : public SceneComponent {
public:
    Ref<Humanoid> WeaponOwner;
    Ref<PlayerEquipmentLoader> EquipmentLoader;
    // Below 0: the choice goes to slot 0 and the previous choice moves to slot 1.
    int Slot = -1;
    Ref<Dropdown> WeaponsDropDown;
    std::vector<Ref<SceneObject>> CustomWeapons;  // kept for scenes that set it; nothing reads it

    void Awake() override;
    void Start() override;
    void OnSelectWeapon(int itemIndex);
};
