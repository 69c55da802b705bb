/*
 * Reads a weapon entry: the common shop fields first, then its weapon data and upgrade preview.
 */
#include "meta/shop/WeaponShopItemSO.h"

#include "combat/weapons/WeaponDataSO.h"

REGISTER_DATA_ASSET(WeaponShopItemSO);

void WeaponShopItemSO::Read(const Json& json) {
    ShopItemSO::Read(json);
    JsonRead::Field(json, "WeaponData", WeaponData);
    std::string preview;
    if (JsonRead::Field(json, "UpgradePreview", preview) && !preview.empty()) {
        UpgradePreview = TemplateRegistry::Find(preview);
        // An unknown template name is logged and leaves the preview null.
        if (!UpgradePreview) Log::Error(fmt::format("Shop entry '{0}': preview template '{1}' not found", name, preview));
    }
}
