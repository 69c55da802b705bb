#pragma once
// A store page: a tab view that rebuilds its cells from a shop list each time it becomes the active tab,
// keeping the cells placed by hand. The rifles, outfits and consumables pages decide what a new cell is
// told and what its clicks do.
#include <vector>

#include "frame/player/PlayerEquipmentData.h"
#include "frame/player/OutfitTypes.h"
#include "frame/ui/TabMenuControlledView.h"
#include "meta/shop/RifleShopItemSO.h"
#include "meta/shop/ShopListSO.h"
#include "meta/shop/ShopItemView.h"

class EquipStoreScreen;

class PageStoreScreen : public TabMenuControlledView {
public:
    Ref<EquipStoreScreen> Store;
    AssetRef<ShopListSO> ItemsList;
    std::vector<Ref<ShopItemView>> StaticItems;
    // Entry 0: the common cell, entry 1: the rare cell.
    std::vector<const ObjectTemplate*> ItemTemplate;
    const ObjectTemplate* AlwaysLockedItemTemplate = nullptr;
    Ref<RectTransform> ContentRoot;
    SceneEvent<ShopItemSO*> ItemClickEvent;

    void UpdateView();
    // The cells made by the last rebuild, in list order (placeholders last).
    const std::vector<Ref<ShopItemView>>& Cells() const { return _cells; }

protected:
    void OnActive() override;
    void OnDeactive() override;
    virtual void CreateItems();
    virtual ShopItemView* AddItemView(ShopItemSO* shopItem);
    virtual void OnItemViewAdded(ShopItemSO* shopItem, ShopItemView* cell) { cell->SetData(shopItem); }
    virtual int SortItems(ShopItemSO*, ShopItemSO*) { return -1; }
    virtual void OnItemViewClick(ShopItemSO* shopItem) { ItemClickEvent.Invoke(shopItem); }
    void Clear();
    std::vector<Ref<ShopItemView>> _cells;
};

class PageRiflesStoreScreen : public PageStoreScreen {
public:
    SceneEvent<RifleShopItemSO*> UpgradeClickEvent;
    PlayerEquipmentData::SlotTypes EquipType = PlayerEquipmentData::SlotTypes::MainSlot;
    SceneEvent<RifleShopItemSO*> BuyEvent;

protected:
    void OnItemViewAdded(ShopItemSO* shopItem, ShopItemView* cell) override;
    void OnItemViewClick(ShopItemSO* shopItem) override;
    void OnUpgradeViewClick(RifleShopItemSO* shopItem);
    void OnBuy(RifleShopItemSO* shopItem);
};

class PageOutfitStoreScreen : public PageStoreScreen {
public:
    OutfitTypes OutfitType = OutfitTypes::Head;
    SceneEvent<ShopItemSO*> BuyEvent;

protected:
    void OnItemViewAdded(ShopItemSO* shopItem, ShopItemView* cell) override;
    void OnItemViewClick(ShopItemSO*) override {}
};

class PageAmmoStoreScreen : public PageStoreScreen {
public:
    SceneEvent<WeaponShopItemSO*> UpgradeClickEvent;
    PlayerEquipmentData::SlotTypes EquipType = PlayerEquipmentData::SlotTypes::MainSlot;
    virtual void OnUpgradeViewClick(WeaponShopItemSO* shopItem);
};
