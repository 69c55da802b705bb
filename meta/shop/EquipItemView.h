/*
 * Declares the outfit cell, which keeps the shop entry and its resolved outfit side by side, since
 * buying needs the first and wearing needs both.
 */
#pragma once
// The store cell of an outfit piece: its health and armour, bought once, then worn.
#include <vector>

#include "frame/ui/ButtonValueIcon.h"
#include "meta/shop/ShopItemView.h"

class OutfitItemDataSO;

class EquipItemView : public ShopItemView {
public:
    Ref<ShopItemParamView> HealthView, ArmorView;
    Ref<Text> DescriptionView;
    Ref<ButtonValueIcon> BuyButton;
    Ref<Button> EquipButton;
    Ref<SceneObject> EquipedButton;
    // On entering a state its Active objects are shown and its Deactive ones hidden; leaving it
    // does the reverse.
    std::vector<Ref<SceneObject>> UnlockedActive, UnlockedDeactive, BuyedActive, BuyedDeactive;
    SceneEvent<> BuyEvent;

    ShopItemSO* ShopItem() const { return _shopItem.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void SetData(ShopItemSO* shopItem) override;
    void BuyClick();
    void EquipClick();
    void UpdateEquipState();

private:
    void ShowBuyed();
    Ref<ShopItemSO> _shopItem;
    Ref<OutfitItemDataSO> _outfit;
    ListenerToken _equipToken = 0;
};
