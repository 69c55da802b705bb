/*
 * Maps ten menu actions onto two section screens. Each public show method passes a page index to
 * ShowWeapon or ShowEquip, which forwards it to the matching section's Show. StoreScreen shows
 * itself through its tab view and leaves by sending the tab menu back to its default tab.
 * WarhouseScreen's Hide only raises CloseEvent, so closing is up to the listeners.
 */
#pragma once
// The store side of the equipment tab: the weapon and the equipment sections with their pages, the 3D
// weapon preview and the weapon upgrade screen.
#include "meta/menu/ShopSectionScreen.h"
#include "meta/shop/ShopItemSO.h"

class Weapon3DPreviewPopup;
class RifleUpgradeScreen;
class RifleShopItemSO;

class EquipStoreScreen : public SceneComponent {
public:
    static constexpr const char* NewItemKey = "StoreNewItem";

    Ref<ShopSectionScreen> WeaponSection;
    // These numbers reach WeaponSection's Show unchanged, so ShowShotguns asks for page 2.
    // Changing one here changes which page opens.
    int RiflesIndex = 0, SniperIndex = 1, ShotgunsIndex = 2, ItemsIndex = 3, WeaponVIPIndex = 4;
    Ref<::Weapon3DPreviewPopup> Weapon3DPreviewPopup;
    Ref<RifleUpgradeScreen> RifleUpgrade;
    Ref<ShopSectionScreen> EquipSection;
    // Counted separately from the weapon pages: 4 is WeaponVIPIndex there and EquipVIPIndex here,
    // so an index means nothing without its section.
    int HeadIndex = 0, BodyIndex = 1, LegsIndex = 2, FootIndex = 3, EquipVIPIndex = 4;

    void ShowRifles() { ShowWeapon(RiflesIndex); }
    void ShowSnipers() { ShowWeapon(SniperIndex); }
    void ShowShotguns() { ShowWeapon(ShotgunsIndex); }
    void ShowItems() { ShowWeapon(ItemsIndex); }
    void ShowWeaponVip() { ShowWeapon(WeaponVIPIndex); }
    void ShowHead() { ShowEquip(HeadIndex); }
    void ShowBody() { ShowEquip(BodyIndex); }
    void ShowLegs() { ShowEquip(LegsIndex); }
    void ShowFoot() { ShowEquip(FootIndex); }
    void ShowEquipVip() { ShowEquip(EquipVIPIndex); }
    void Hide();
    void OnBuy(ShopItemSO* shopItem);
    void ShowBuyedItemPreview(ShopItemSO* shopItem);
    void ShowItemPreview(ShopItemSO* shopItem);
    void OpenUpgrade(ShopItemSO* shopItem);
    static void SetNewItemFlag();

private:
    void ShowWeapon(int index) {
        // An unset section drops the request silently.
        if (ShopSectionScreen* s = WeaponSection.Get()) s->Show(index);
    }
    void ShowEquip(int index) {
        if (ShopSectionScreen* s = EquipSection.Get()) s->Show(index);
    }
};

// The store tab of the main menu.
class StoreScreen : public SceneComponent {
public:
    Ref<TabMenuControlledView> TabControlled;
    void Show() {
        if (TabMenuControlledView* t = TabControlled.Get()) t->Show();
    }
    void Hide() {
        // The path runs from the tab view to its button and on to the button's menu. A missing
        // link at any step leaves the current tab open.
        TabMenuControlledView* t = TabControlled.Get();
        TabMenuButton* b = t ? t->Item() : nullptr;
        if (TabMenuView* owner = b ? b->Owner() : nullptr) owner->ShowDefaultTab();
    }
};

// The warehouse: the owned items by page, each rifle opening the upgrade screen.
class WarhouseScreen : public SceneComponent {
public:
    Ref<Vorn::UISystem::UIScreenView> ScreenView;
    Ref<TabMenuView> ItemsTabMenu;
    Ref<::RifleUpgradeScreen> RifleUpgrade;
    SceneEvent<> CloseEvent;

    void Show();
    void Hide() { CloseEvent.Invoke(); }
    void OnRifleItemClick(RifleShopItemSO* rifle);
};
