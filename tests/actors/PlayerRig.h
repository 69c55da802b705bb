#pragma once
// The soldier rig made into the player: PlayerHealth as its health.
#include <string>

#include "actors/player/PlayerHealth.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/Inventory.h"
#include "platform/core/Scene.h"

struct PlayerRig {
    SceneObject* root = nullptr;
    Humanoid* hub = nullptr;
    PlayerHealth* health = nullptr;
    Inventory* inventory = nullptr;

    // The key of the item in an inventory slot, "-" when it is empty.
    std::string KeyAt(int slot) const {
        auto* item = inventory->ItemAt(slot);
        return item ? item->Key : std::string("-");
    }
};

inline PlayerRig MakePlayerRig(float selfHealth = 100) {
    PlayerRig rig;
    {
        CreationBatch batch;
        rig.root = Place("Soldier");
        rig.hub = rig.root->GetComponent<Humanoid>();
        rig.health = rig.root->AddComponent<PlayerHealth>();
        rig.health->_selfHealth = selfHealth;
        rig.health->Controlled = rig.hub;
        rig.hub->_iHealth = rig.health;
        rig.inventory = rig.hub->EquipController->Inventory.Get();
    }
    return rig;
}
