/*
 * Registers RifleShopItemSO as a data asset type and defines nothing else.
 */
#include "meta/RifleShopItemSO.h"

REGISTER_DATA_ASSET(RifleShopItemSO);
