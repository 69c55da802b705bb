/*
 * Routes shop items to the popups and the upgrade screen. The handlers narrow the general shop
 * item to a rifle and do nothing for other kinds or for null, so callers may pass any entry. The
 * warehouse screen opens the upgrade screen directly from a rifle.
 */
#include "meta/menu/EquipStoreScreen.h"

#include "combat/weapons/WeaponDataSO.h"
#include "frame/ui/UIScreenController.h"
#include "meta/menu/RifleUpgradeScreen.h"
#include "meta/menu/Weapon3DPreviewPopup.h"
#include "meta/shop/RifleShopItemSO.h"
#include "platform/store/Preferences.h"

void EquipStoreScreen::Hide() {
    if (auto* c = GetComponent<Vorn::UISystem::UIScreenController>()) c->HideActiveView(true);
    // The upgrade screen is held separately from the controller's active view, so it is closed by
    // its own call.
    if (RifleUpgradeScreen* u = RifleUpgrade.Get()) u->Hide();
}

// The purchase itself has counted "BuyItems" already.
void EquipStoreScreen::OnBuy(ShopItemSO* shopItem) { ShowBuyedItemPreview(shopItem); }

void EquipStoreScreen::ShowBuyedItemPreview(ShopItemSO* shopItem) {
    auto* rifle = dynamic_cast<RifleShopItemSO*>(shopItem);
    if (!rifle) return;
    // The leading :: picks the type, because the member of the same name hides it inside this
    // class.
    if (::Weapon3DPreviewPopup* p = Weapon3DPreviewPopup.Get()) p->Show(rifle->WeaponData.Get());
}

void EquipStoreScreen::ShowItemPreview(ShopItemSO* shopItem) {
    auto* rifle = dynamic_cast<RifleShopItemSO*>(shopItem);
    if (!rifle) return;
    if (::Weapon3DPreviewPopup* p = Weapon3DPreviewPopup.Get()) p->ShowPreview(rifle->WeaponData.Get());
}

void EquipStoreScreen::OpenUpgrade(ShopItemSO* shopItem) {
    auto* rifle = dynamic_cast<RifleShopItemSO*>(shopItem);
    if (!rifle) return;
    // A cast to the rifle type has to come first, since the upgrade screen is given the rifle
    // entry itself.
    if (RifleUpgradeScreen* u = RifleUpgrade.Get()) u->Show(rifle);
}

// Stored as a preference, so the mark does not depend on this screen staying alive; repeated calls
// leave the same 1.
void EquipStoreScreen::SetNewItemFlag() { PreferenceStore::SetInt(NewItemKey, 1); }

void WarhouseScreen::Show() {
    if (Vorn::UISystem::UIScreenView* v = ScreenView.Get()) v->Show();
    // Each opening starts on the first tab, whichever was open before.
    if (TabMenuView* tabs = ItemsTabMenu.Get()) tabs->ShowTab(0);
}

void WarhouseScreen::OnRifleItemClick(RifleShopItemSO* rifle) {
    if (!rifle) return;
    if (RifleUpgradeScreen* u = RifleUpgrade.Get()) u->Show(rifle);
}
