#pragma once
// Store cells of consumables (grenades; ammunition and other catalogue items): every purchase adds one
// to the stored count of the key.
#include <vector>

#include "frame/player/PlayerEquipmentData.h"
#include "meta/shop/ShopItemView.h"

class ConsumableItemView : public ShopItemView {
public:
    using SlotTypes = PlayerEquipmentData::SlotTypes;
    Ref<Text> PriceView;
    Ref<Button> BuyButton, EquipButton;
    Ref<SceneObject> BuyingControlls, EquipedLabel;
    SlotTypes EquipType = SlotTypes::ThrowingSlot1;
    SceneEvent<> ClickEvent;
    Ref<Text> ItemCountView;

    void SetEquipSlot(SlotTypes slotType) { _equipSlot = slotType; }
    void Click() { ClickEvent.Invoke(); }
    void Buy();
    void OnBuy() { UpdateCount(); }
    void OnEquipClick();
    ShopItemSO* ShopItem() const { return _shopItem.Get(); }

protected:
    // Name, icon, price and the one binding of the buy button.
    void ShowCommon(ShopItemSO* shopItem);
    void UpdateCount();
    Ref<ShopItemSO> _shopItem;
    SlotTypes _equipSlot = SlotTypes::ThrowingSlot1;
    bool _buyBound = false;
};

class GrenadeItemView : public ConsumableItemView {
public:
    Ref<ShopItemParamView> DamageView, RadiusView;
    int ItemcountMax = 3;
    void SetData(ShopItemSO* shopItem) override;
};

class AmmoItemView : public ConsumableItemView {
public:
    std::vector<Ref<ShopItemParamView>> ParametersViews;
    void SetData(ShopItemSO* shopItem) override;
    virtual void OnSetData(ShopItemSO* shopItem);
};
