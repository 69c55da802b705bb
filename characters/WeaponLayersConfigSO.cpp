/*
 * Loads the animator state names, the layer offset and the per-weapon layer entries from JSON,
 * then makes sure the entry list has at least four elements.
 */
#include "characters/WeaponLayersConfigSO.h"

REGISTER_DATA_ASSET(WeaponLayersConfigSO);

void WeaponLayersConfigSO::Read(const Json& json) {
    JsonRead::Field(json, "IdleState", IdleState);
    JsonRead::Field(json, "AimedState", AimedState);
    JsonRead::Field(json, "ShootState", ShootState);
    JsonRead::Field(json, "ReloadState", ReloadState);
    JsonRead::Field(json, "ChangeWeaponState1", ChangeWeaponState1);
    JsonRead::Field(json, "ChangeWeaponState2", ChangeWeaponState2);
    JsonRead::Field(json, "ChangeWeaponState3", ChangeWeaponState3);
    JsonRead::Field(json, "ChangeWeaponState4", ChangeWeaponState4);
    JsonRead::Field(json, "WeaponLayersOffset", WeaponLayersOffset);
    // Without a list in the JSON the current entries stay; a list that is present replaces them as
    // a whole.
    if (const Json* list = JsonRead::List(json, "WeaponLayers")) {
        std::vector<WeaponLayersHandler::LayerData> layers;
        for (const Json& e : *list) {
            WeaponLayersHandler::LayerData d;
            JsonRead::Field(e, "Name", d.Name);
            JsonRead::Field(e, "Offset", d.Offset);
            JsonRead::Field(e, "GripTime", d.GripTime);
            JsonRead::Field(e, "EquipTime", d.EquipTime);
            JsonRead::Field(e, "HideTime", d.HideTime);
            JsonRead::Field(e, "HideHandDownTime", d.HideHandDownTime);
            // The order in the JSON matters: an entry's position is the weapon type value it
            // serves.
            layers.push_back(d);
        }
        WeaponLayers = std::move(layers);
    }
    // Every weapon type needs an entry; a short list gets empty ones rather than a read past its end.
    if (WeaponLayers.size() < 4) {
        Log::Warning(fmt::format("Weapon layers config '{0}': fewer than four weapon layers", name));
        // Existing entries keep their places. Two listed entries stay at 0 and 1, while 2 and 3
        // are added with an empty name, offset 0 and zero times.
        WeaponLayers.resize(4);
    }
}
