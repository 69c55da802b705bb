#pragma once
// A weapon's card inside an offer popup: name, power and four statistics, filled when it is created.
#include "meta/shop/ShopItemView.h"
#include "meta/shop/WeaponShopItemSO.h"
#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

class SpecialOfferWeaponItem : public SceneComponent {
public:
    AssetRef<WeaponShopItemSO> WeaponShopItem;
    Ref<ShopItemParamView> DamageView, FireRateView, AccuracyView, AmmoView;
    Ref<Text> NameView, PowerView, PowerMaxView;

    void Awake() override;
};
