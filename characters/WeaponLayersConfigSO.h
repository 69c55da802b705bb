#pragma once
// Which states every weapon layer carries, and per weapon type its layer and the switch timings.
#include <string>
#include <vector>

#include "characters/WeaponLayersHandler.h"
#include "platform/core/Assets.h"

class WeaponLayersConfigSO : public DataAsset {
public:
    std::string IdleState = "Idle";
    std::string AimedState = "Aim";
    std::string ShootState = "Shoot";
    std::string ReloadState = "Reload";
    std::string ChangeWeaponState1 = "Holster";
    std::string ChangeWeaponState2 = "Equip";
    std::string ChangeWeaponState3 = "EquipOutside";
    std::string ChangeWeaponState4 = "HolsterOutside";
    int WeaponLayersOffset = 3;
    // Indexed by Weapon::WeaponType.
    std::vector<WeaponLayersHandler::LayerData> WeaponLayers;

    void Read(const Json& json) override;
};
