#pragma once
// The store cell of a gun: locked (unlock price in blueprints), unlocked (buy price) and bought (equip)
// states, its four statistics and its power.
#include <vector>

#include "frame/player/PlayerEquipmentData.h"
#include "frame/ui/ButtonValueIcon.h"
#include "meta/shop/RifleShopItemSO.h"
#include "meta/shop/ShopItemView.h"

class RifleItemView : public ShopItemView {
public:
    using SlotTypes = PlayerEquipmentData::SlotTypes;

    Ref<ShopItemParamView> DamageView, FireRateView, AccuracyView, AmmoView;
    Ref<Text> PowerView, PowerMaxView;
    Ref<ButtonValueIcon> UnlockButton, BuyButton;
    Ref<Button> UpgradeButton, EquipButton;
    Ref<SceneObject> EquipedButton;
    std::vector<Ref<SceneObject>> LockedActive, LockedDeactive, UnlockedActive, UnlockedDeactive, BuyedActive,
        BuyedDeactive;
    SceneEvent<> ClickEvent, UnlockEvent, UpgradeClickEvent, BuyEvent;

    RifleShopItemSO* ShopItem() const { return _shopItem.Get(); }
    void SetEquipSlot(SlotTypes slotType) { _equipSlot = slotType; }

    void Awake() override;
    void OnDestroy() override;
    void SetData(ShopItemSO* shopItem) override;
    void UnlockClick();
    void BuyClick();
    void Equip();
    void Click() { ClickEvent.Invoke(); }
    void UpdateEquipState();

    // The state groups: "Active" lists switch on, "Deactive" lists off (and the reverse).
    static void SetGroup(const std::vector<Ref<SceneObject>>& active, const std::vector<Ref<SceneObject>>& deactive,
                         bool on);

private:
    void HideEquip();
    void ShowLocked();
    void ShowUnlocked();
    void ShowBuyed();
    Ref<RifleShopItemSO> _shopItem;
    SlotTypes _equipSlot = SlotTypes::MainSlot;
    ListenerToken _equipToken = 0;
};
