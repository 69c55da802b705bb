/*
 * Fills and operates the store cells of goods that can be bought again and again. The grenade and
 * ammunition cells each check their entry, call ShowCommon for the shared part, set their own
 * parameter views and finish with UpdateCount. Buy raises the stored count through a batch handed
 * to the payment, then redraws the count. Buying, counting and equipping all work on the entry
 * ShowCommon stored, so they do nothing before it has run.
 */
#include "meta/shop/GrenadeItemView.h"

#include <fmt/format.h>

#include "combat/weapons/WeaponDataSO.h"
#include "frame/ClampToInt32.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/player/UserData.h"
#include "meta/shop/ShopPurchase.h"
#include "meta/shop/WeaponShopItemSO.h"
#include "platform/core/Log.h"

void ConsumableItemView::ShowCommon(ShopItemSO* shopItem) {
    // Every fill resets the slot to EquipType, so a slot given through SetEquipSlot has to be set
    // after SetData to last.
    _equipSlot = EquipType;
    _shopItem = shopItem;
    ShopItemView::SetData(shopItem);
    if (Text* t = PriceView.Get()) t->SetText(std::to_string(shopItem->Price.Value));
    if (Button* b = BuyButton.Get()) {
        b->gameObject()->SetActive(true);
        // A refresh by the entry's update event must not add a second purchase per tap.
        if (!_buyBound) b->onClick.AddListener(this, [this] { Buy(); });
        _buyBound = true;
    }
}

void ConsumableItemView::UpdateCount() {
    ShopItemSO* item = _shopItem.Get();
    if (!item) return;
    // The count is read afresh from the equipment data on each call, so the cell keeps no copy
    // that could go stale.
    if (Text* t = ItemCountView.Get())
        t->SetText(fmt::format("拥有： x{0}", PlayerEquipmentData::GetItemCount(item->Key)));
    if (SceneObject* o = BuyingControlls.Get()) o->SetActive(true);
}

void ConsumableItemView::Buy() {
    ShopItemSO* item = _shopItem.Get();
    if (!item) return;
    // Ownership and the new count are gathered in one batch that goes to Pay with the price. With
    // 2 in stock the batch holds 3; if Pay returns false, this method stops without reporting a
    // purchase or touching the view.
    PreferenceBatch batch;
    ShopPurchase::Own(batch, item->Key);
    const std::string countKey = item->Key + PlayerEquipmentData::CountSuffix;
    // The count is widened to 64 bits before the addition, so 2147483647 + 1 gives 2147483648
    // rather than overflowing an int; ClampToInt32 then brings it back to int.
    batch.SetInt(countKey, ClampToInt32(int64_t{PlayerEquipmentData::GetItemCount(item->Key)} + 1));
    if (!ShopPurchase::Pay(item->Price, batch)) return;
    ShopPurchase::Bought(item->Key);
    UpdateCount();
}

void ConsumableItemView::OnEquipClick() {
    ShopItemSO* item = _shopItem.Get();
    PlayerEquipmentData* e = UserData::Equipment();
    if (!item || !e || e->GetItemFromSlot(_equipSlot) == item->Key) return;
    e->SetItemToSlot(item->Key, _equipSlot);
    e->Save();
}

void GrenadeItemView::SetData(ShopItemSO* shopItem) {
    // The cast also yields null for a null entry, so this one test covers both a missing entry and
    // one of the wrong kind.
    auto* weapon = dynamic_cast<WeaponShopItemSO*>(shopItem);
    if (!weapon) {
        Log::Error("Bad boy: " + (shopItem ? shopItem->name : std::string()), gameObject());
        return;
    }
    ShowCommon(shopItem);
    WeaponDataSO* data = weapon->WeaponData.Get();
    UpgradeableParameter* damage = data ? data->GetParameter("伤害") : nullptr;
    UpgradeableParameter* radius = data ? data->GetParameter("Radius") : nullptr;
    // At most one warning is logged: a missing damage parameter hides a missing radius. An empty
    // value list counts as missing, because index 0 is read below.
    if (!damage || damage->Items.empty())
        Log::Warning(fmt::format("Parameter not found: {0} {1}", shopItem->Key, "伤害"), gameObject());
    else if (!radius || radius->Items.empty())
        Log::Warning(fmt::format("Parameter not found: {0} {1}", shopItem->Key, "Radius"), gameObject());
    if (ShopItemParamView* v = DamageView.Get())
        v->SetValue(damage && !damage->Items.empty() ? static_cast<float>(damage->GetValueI(0)) : 0.0f);
    if (ShopItemParamView* v = RadiusView.Get())
        v->SetValue(radius && !radius->Items.empty() ? radius->GetValueF(0) : 0.0f);
    UpdateCount();
}

void AmmoItemView::SetData(ShopItemSO* shopItem) {
    // OnSetData reads the entry's key at once, so null has to stop here.
    if (!shopItem) return;
    OnSetData(shopItem);
}

void AmmoItemView::OnSetData(ShopItemSO* shopItem) {
    ItemDataSO* item = nullptr;
    // The lookup comes before ShowCommon, so a key without an item leaves the cell's content and
    // stored entry unchanged.
    if (!ItemsDatabase::GetFromKey(shopItem->Key, item)) {
        Log::Error("ItemData not found: " + shopItem->Key, gameObject());
        return;
    }
    ShowCommon(shopItem);
    // More views than the item has parameters: the extra views show 0 instead of reading past the list.
    for (size_t i = 0; i < ParametersViews.size(); ++i) {
        ShopItemParamView* v = ParametersViews[i].Get();
        if (!v) continue;
        float value = 0;
        if (i < item->StaticParameters.size()) {
            const StaticParameter& p = item->StaticParameters[i];
            // A non-zero integer value wins over the float: 5 and 2.5 show 5, while 0 and 2.5 show
            // 2.5.
            value = p.ValueI != 0 ? static_cast<float>(p.ValueI) : p.ValueF;
        }
        v->SetValue(value);
    }
    UpdateCount();
}
