/*
 * Leaves the reading to the asset list helper, which fills Items.
 */
#include "frame/items/ItemsDatabaseSO.h"

REGISTER_DATA_ASSET(ItemsDatabaseSO);

void ItemsDatabaseSO::Read(const Json& json) { JsonRead::AssetList(json, "Items", Items); }
