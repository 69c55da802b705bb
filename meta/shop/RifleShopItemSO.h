#pragma once
// The entry kind of guns, shown by the rifle cells.
#include "meta/shop/WeaponShopItemSO.h"

class RifleShopItemSO : public WeaponShopItemSO {};
