#pragma once
// The player's side of the rig: picks the starting weapon when the level starts.
#include "platform/core/Object.h"

class Humanoid;
class PlayerOutfitController;
class Weapon;
class Transform;

class PlayerHumanoid : public SceneComponent {
public:
    Ref<Humanoid> Controlled;
    Ref<PlayerOutfitController> OutfitController;
    bool AutoStarterItem = true;
    bool InstantlySelectStarterItem = true;
    Ref<Weapon> StarterItem;
    int StarterItemSlot = -1;

    void Start() override;

    // The first direct child of parent that carries a Weapon.
    static Weapon* GetWeaponInChilds(Transform* parent);
};
