/*
 * Reads an ordered list of entries from its JSON array.
 */
#include "meta/shop/ShopListSO.h"

REGISTER_DATA_ASSET(ShopListSO);

void ShopListSO::Read(const Json& json) { JsonRead::AssetList(json, "Items", Items); }
