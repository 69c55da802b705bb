/*
 * Pays out rewards for watched videos, as currency through ShopPurchase's manager or as items
 * through PlayerEquipmentData, and redraws the counters. Cells with a SummaryADReward subscribe to
 * its events in Awake and show its views against the number needed. SummaryADRewardShopItemView
 * also pays on ApplyRewardEvent, while MegaBoxRewardView only redraws there and has its OnReward
 * called from outside.
 */
#include "meta/shop/VideoRewardShopCells.h"

#include "combat/weapons/WeaponDataSO.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/player/PlayerEquipmentData.h"
#include "meta/shop/ShopPurchase.h"
#include "platform/store/Preferences.h"

namespace {
void AddCurrency(CurrencyTypes type, int count) {
    if (CurrencyManager* c = ShopPurchase::Currency()) c->Add(type, count);
}
void AddCount(const std::string& key, int count) {
    PlayerEquipmentData::AddItemCount(key, count);
    // Flushed at once, so an item already earned by a video does not wait for some later flush.
    PreferenceStore::Flush();
}
}  // namespace

void CurrencyRewardShopItemView::OnReward() { AddCurrency(Currency, Count); }

void GrenadeVipShopItemView::UpdateView() {
    WeaponDataSO* data = WeaponData.Get();
    // Without weapon data the count reads as 0. The objects below are on under the maximum and off
    // from it on: with a maximum of 3, a count of 2 keeps them on and 3 switches them off.
    const int count = data ? PlayerEquipmentData::GetItemCount(data->Key) : 0;
    if (Text* t = ItemCountView.Get()) t->SetText("拥有： " + std::to_string(count) + "/" + std::to_string(ItemcountMax));
    for (const auto& o : DisableIsFull)
        if (o) o->SetActive(count < ItemcountMax);
}

void GrenadeVipShopItemView::OnReward() {
    if (WeaponDataSO* data = WeaponData.Get()) AddCount(data->Key, 1);
    UpdateView();
}

void MegaBoxRewardView::Awake() {
    if (SummaryADReward* r = RewardController.Get()) {
        r->ApplyRewardEvent.AddListener(this, [this] { UpdateCounter(); });
        r->ResetEvent.AddListener(this, [this] { UpdateCounter(); });
        r->RewardEvent.AddListener(this, [this](int, int) { UpdateCounter(); });
    }
}

void MegaBoxRewardView::UpdateCounter() {
    SummaryADReward* r = RewardController.Get();
    // Needs both the label and the controller; with either missing the text stays as it is.
    if (Text* t = ViewsCounter.Get(); t && r) t->SetText(std::to_string(r->Views()) + "/" + std::to_string(r->Count));
}

void MegaBoxRewardView::OnReward() {
    PreferenceTransaction transaction;  // the box pays all of its currencies or none
    for (const RewardItem& item : Rewards) AddCurrency(item.Currency, item.Count);
    transaction.Commit();
}

void SummaryADRewardShopItemView::Awake() {
    if (SummaryADReward* r = RewardController.Get()) {
        r->ApplyRewardEvent.AddListener(this, [this] { UpdateView(); });
        r->ResetEvent.AddListener(this, [this] { UpdateView(); });
        r->RewardEvent.AddListener(this, [this](int, int) { UpdateView(); });
        r->ApplyRewardEvent.AddListener(this, [this] { OnReward(); });
    }
    // Runs after the subscriptions, so a derived cell gets its setup step without overriding Awake
    // and losing them.
    OnAwake();
}

void SummaryADRewardShopItemView::UpdateView() {
    SummaryADReward* r = RewardController.Get();
    if (Text* t = ViewsCounter.Get(); t && r) t->SetText(std::to_string(r->Views()) + "/" + std::to_string(r->Count));
}

void UsageItemShopItemView::OnAwake() {
    // The controller gets this cell's key before UpdateView below asks it for its views.
    if (SummaryADReward* r = RewardController.Get()) r->PPKey = RewardKey;
    if (Text* t = CountView.Get()) t->SetText("x" + std::to_string(Count));
    UpdateView();
}

void UsageItemShopItemView::UpdateView() {
    // The base draws the view counter; only the owned count is added here.
    SummaryADRewardShopItemView::UpdateView();
    if (Text* t = ItemCountView.Get()) t->SetText("拥有： x" + std::to_string(PlayerEquipmentData::GetItemCount(ItemKey)));
}

void UsageItemShopItemView::OnReward() { AddCount(ItemKey, Count); }
