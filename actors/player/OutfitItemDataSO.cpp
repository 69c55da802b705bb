/*
 * Loads an outfit's catalogue entry from JSON, the shared item fields first and then its own. A
 * field without a line here keeps its header default.
 */
#include "actors/player/OutfitItemDataSO.h"

REGISTER_DATA_ASSET(OutfitItemDataSO);

void OutfitItemDataSO::Read(const Json& json) {
    ItemDataSO::Read(json);
    JsonRead::Field(json, "Name", Name);
    JsonRead::Field(json, "Tags", Tags);
    JsonRead::Field(json, "ModelType", ModelType);
    JsonRead::Field(json, "OutfitType", OutfitType);
    JsonRead::Field(json, "GasFilter", GasFilter);
    JsonRead::Field(json, "AddHealth", AddHealth);
    JsonRead::Field(json, "Armor", Armor);
}
