/*
 * Runs the store cell of an outfit piece through its states: for sale, bought, and worn. SetData
 * resolves the shop entry to its outfit and picks the first state; BuyClick moves the cell to
 * bought, and EquipClick changes the player's equipment. The worn state is not stored in the cell:
 * UpdateEquipState works it out from the equipment data whenever EquipChangedEvent fires. The
 * clicks and updates rely on the two references that SetData leaves set only when it succeeds.
 */
#include "meta/shop/EquipItemView.h"

#include "actors/player/OutfitItemDataSO.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/player/UserData.h"
#include "meta/shop/RifleItemView.h"
#include "meta/shop/ShopDatabase.h"
#include "meta/shop/ShopPurchase.h"
#include "platform/core/Log.h"
#include "services/SimpleAnalyticsEvent.h"

void EquipItemView::Awake() {
    if (ButtonValueIcon* v = BuyButton.Get())
        if (auto* b = v->GetComponent<Button>()) b->onClick.AddListener(this, [this] { BuyClick(); });
    if (Button* b = EquipButton.Get()) b->onClick.AddListener(this, [this] { EquipClick(); });
    if (PlayerEquipmentData* e = UserData::Equipment())
        _equipToken = e->EquipChangedEvent.AddListener(this, [this] { UpdateEquipState(); });
}

void EquipItemView::OnDestroy() {
    // The token from Awake identifies this cell's listener; removing it keeps the event from
    // calling a destroyed cell.
    if (PlayerEquipmentData* e = UserData::Equipment()) e->EquipChangedEvent.RemoveListener(_equipToken);
    ShopItemView::OnDestroy();
}

void EquipItemView::SetData(ShopItemSO* shopItem) {
    // Both references are dropped before any check, so after a failed lookup the clicks find no
    // item and do nothing, instead of acting on the previous entry.
    _shopItem = nullptr;
    _outfit = nullptr;
    Listen(shopItem);
    if (!shopItem) {
        Log::Error("ShopItem is null", gameObject());
        return;
    }
    OutfitItemDataSO* outfit = nullptr;
    if (!ItemsDatabase::GetFromKey<OutfitItemDataSO>(shopItem->Key, outfit)) {
        Log::Error("OutfitData Error: " + shopItem->Key, gameObject());
        return;
    }
    _shopItem = shopItem;
    _outfit = outfit;
    if (Text* t = NameView.Get()) t->SetText(shopItem->Name);
    if (ShopItemParamView* v = HealthView.Get()) v->SetValue(static_cast<float>(outfit->AddHealth));
    if (ShopItemParamView* v = ArmorView.Get()) v->SetValue(static_cast<float>(outfit->ArmorValueMax()));
    if (Text* t = DescriptionView.Get()) t->SetText(shopItem->Description);
    if (Image* i = IconView.Get()) {
        i->sprite = shopItem->Icon.Get();
        if (RectTransform* r = i->rectTransform()) {
            // A size of (0, 0) means the image keeps its own size. One non-zero side is enough to
            // apply both, so (0, 80) also sets the x size to 0.
            if (shopItem->CustomPreviewSize.x != 0 || shopItem->CustomPreviewSize.y != 0)
                r->SetSizeDelta(shopItem->CustomPreviewSize);
            r->SetAnchoredPosition(r->anchoredPosition() + shopItem->CustomPreviewOffset);
        }
    }
    if (ButtonValueIcon* b = BuyButton.Get()) b->SetText(std::to_string(shopItem->Price.Value));
    if (ShopDatabase::IsBuyed(shopItem->Key)) {
        ShowBuyed();
    } else {
        // The bought group is switched off before the unlocked group is switched on, so an object
        // listed in both ends as the unlocked state wants it.
        RifleItemView::SetGroup(BuyedActive, BuyedDeactive, false);
        RifleItemView::SetGroup(UnlockedActive, UnlockedDeactive, true);
        if (Button* b = EquipButton.Get()) b->gameObject()->SetActive(false);
        if (SceneObject* o = EquipedButton.Get()) o->SetActive(false);
    }
}

void EquipItemView::ShowBuyed() {
    RifleItemView::SetGroup(UnlockedActive, UnlockedDeactive, false);
    RifleItemView::SetGroup(BuyedActive, BuyedDeactive, true);
    UpdateEquipState();
}

void EquipItemView::BuyClick() {
    ShopItemSO* item = _shopItem.Get();
    // When BuyOnce returns false, the cell keeps its state and neither the event nor the analytics
    // is sent.
    if (!item || !ShopPurchase::BuyOnce(item->Key, item->Price)) return;
    ShowBuyed();
    BuyEvent.Invoke();
    SimpleAnalyticsEvent::SendEvent("PurchaseEquip", item->Key);
}

void EquipItemView::EquipClick() {
    ShopItemSO* item = _shopItem.Get();
    OutfitItemDataSO* outfit = _outfit.Get();
    PlayerEquipmentData* e = UserData::Equipment();
    // A piece already worn in its outfit slot returns here, which spares a needless change and
    // save.
    if (!item || !outfit || !e || e->GetOutfit(outfit->OutfitType) == item->Key) return;
    e->SetOutfit(item->Key, outfit->OutfitType);
    e->Save();
}

void EquipItemView::UpdateEquipState() {
    ShopItemSO* item = _shopItem.Get();
    OutfitItemDataSO* outfit = _outfit.Get();
    if (!item) return;
    // Both controls are hidden first, so each early return below leaves neither showing; at most
    // one is switched back on.
    if (Button* b = EquipButton.Get()) b->gameObject()->SetActive(false);
    if (SceneObject* o = EquipedButton.Get()) o->SetActive(false);
    PlayerEquipmentData* e = UserData::Equipment();
    if (!e || !outfit || !ShopDatabase::IsBuyed(item->Key)) return;
    if (e->GetOutfit(outfit->OutfitType) == item->Key) {
        if (SceneObject* o = EquipedButton.Get()) o->SetActive(true);
    } else if (Button* b = EquipButton.Get()) {
        b->gameObject()->SetActive(true);
    }
}
