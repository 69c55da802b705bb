/*
 * Registers the gun entry type; what it reads is inherited from the weapon entry.
 */
#include "meta/shop/RifleShopItemSO.h"

REGISTER_DATA_ASSET(RifleShopItemSO);
