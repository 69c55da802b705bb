#pragma once
// A shop entry of a weapon, grenade or usable item, with the weapon data its upgrade screen reads.
#include "meta/shop/ShopItemSO.h"

class WeaponDataSO;

class WeaponShopItemSO : public ShopItemSO {
public:
    AssetRef<WeaponDataSO> WeaponData;
    // The upgrade screen's preview (registered template key in the JSON); null when there is none.
    const ObjectTemplate* UpgradePreview = nullptr;

    void Read(const Json& json) override;
};
