/*
 * Drives a rifle's store cell through locked, unlocked and bought states. SetData fills in the
 * weapon's figures and picks the state from the entry and the shop database; UnlockClick and
 * BuyClick then move the cell forward once their payment succeeds. Each Show method switches the
 * three object groups, and in the bought state UpdateEquipState chooses between the equip button
 * and the equipped mark. That choice is repeated on each EquipChangedEvent, so a cell also reacts
 * when another rifle takes its slot.
 */
#include "meta/shop/RifleItemView.h"

#include "combat/weapons/WeaponDataSO.h"
#include "frame/player/UserData.h"
#include "meta/shop/ShopDatabase.h"
#include "meta/shop/ShopPurchase.h"
#include "platform/core/Log.h"
#include "services/SimpleAnalyticsEvent.h"

// Sets the first list to the given state and the second to its opposite; empty references are
// skipped. It is static because the outfit cell uses it too.
void RifleItemView::SetGroup(const std::vector<Ref<SceneObject>>& active, const std::vector<Ref<SceneObject>>& deactive,
                             bool on) {
    for (const auto& o : active)
        if (o) o->SetActive(on);
    for (const auto& o : deactive)
        if (o) o->SetActive(!on);
}

void RifleItemView::Awake() {
    if (Button* b = EquipButton.Get()) b->onClick.AddListener(this, [this] { Equip(); });
    if (ButtonValueIcon* v = UnlockButton.Get())
        if (auto* b = v->GetComponent<Button>()) b->onClick.AddListener(this, [this] { UnlockClick(); });
    if (ButtonValueIcon* v = BuyButton.Get())
        if (auto* b = v->GetComponent<Button>()) b->onClick.AddListener(this, [this] { BuyClick(); });
    // The cell has no upgrade logic of its own; the page listening to this event decides what
    // happens.
    if (Button* b = UpgradeButton.Get()) b->onClick.AddListener(this, [this] { UpgradeClickEvent.Invoke(); });
    if (PlayerEquipmentData* e = UserData::Equipment())
        _equipToken = e->EquipChangedEvent.AddListener(this, [this] { UpdateEquipState(); });
}

void RifleItemView::OnDestroy() {
    // Removes the listener added in Awake by its token, so later equipment changes do not reach a
    // destroyed cell.
    if (PlayerEquipmentData* e = UserData::Equipment()) e->EquipChangedEvent.RemoveListener(_equipToken);
    ShopItemView::OnDestroy();
}

void RifleItemView::SetData(ShopItemSO* shopItem) {
    // A null or non-rifle entry ends the call here, before anything in the cell has changed.
    auto* rifle = dynamic_cast<RifleShopItemSO*>(shopItem);
    if (!rifle) {
        Log::Error("Bad boy: " + (shopItem ? shopItem->name : std::string()), gameObject());
        return;
    }
    _shopItem = rifle;
    ShopItemView::SetData(shopItem);
    WeaponDataSO* data = rifle->WeaponData.Get();
    if (Text* t = PowerView.Get()) t->SetText(std::to_string(data ? data->GetPower() : 0));
    if (Text* t = PowerMaxView.Get()) t->SetText(std::to_string(data ? data->GetMaxPower() : 0));
    if (ButtonValueIcon* b = BuyButton.Get()) b->SetText(std::to_string(rifle->Price.Value));

    // Reads the value at index 0; absent weapon data, an absent parameter or an empty list all
    // give 0. Accuracy is read separately because it is a float.
    auto intValue = [data](const char* key) {
        UpgradeableParameter* p = data ? data->GetParameter(key) : nullptr;
        return p && !p->Items.empty() ? static_cast<float>(p->GetValueI(0)) : 0.0f;
    };
    UpgradeableParameter* accuracy = data ? data->GetParameter("准度") : nullptr;
    if (ShopItemParamView* v = DamageView.Get()) v->SetValue(intValue("伤害"));
    if (ShopItemParamView* v = FireRateView.Get()) v->SetValue(intValue("射速"));
    if (ShopItemParamView* v = AccuracyView.Get())
        v->SetValue(accuracy && !accuracy->Items.empty() ? accuracy->GetValueF(0) : 0.0f);
    if (ShopItemParamView* v = AmmoView.Get()) v->SetValue(intValue("量"));

    // Locked is tested first, so a rifle that is not unlocked shows as locked even if it is marked
    // bought.
    if (!rifle->IsUnlocked())
        ShowLocked();
    else if (ShopDatabase::IsBuyed(rifle->Key))
        ShowBuyed();
    else
        ShowUnlocked();
}

void RifleItemView::HideEquip() {
    if (Button* b = EquipButton.Get()) b->gameObject()->SetActive(false);
    if (SceneObject* o = EquipedButton.Get()) o->SetActive(false);
}

void RifleItemView::ShowLocked() {
    HideEquip();
    // The group being entered is switched last in each Show method. An object in both
    // BuyedDeactive and LockedDeactive is turned on by the first call and off by the last, so it
    // ends hidden, as the locked state requires.
    SetGroup(BuyedActive, BuyedDeactive, false);
    SetGroup(UnlockedActive, UnlockedDeactive, false);
    SetGroup(LockedActive, LockedDeactive, true);
    if (RifleShopItemSO* item = _shopItem.Get())
        if (ButtonValueIcon* b = UnlockButton.Get()) {
            CurrencyManager* c = ShopPurchase::Currency();
            // The button shows owned against needed: 3 of 10 reads "3/10", and without a currency
            // manager the owned part is 0.
            const int have = c ? c->GetCount(item->UnlockCurrency.Type) : 0;
            b->SetText(std::to_string(have) + "/" + std::to_string(item->UnlockCurrency.Value));
        }
}

void RifleItemView::ShowUnlocked() {
    // Neither equip control belongs to this state, and the groups need not contain them, so they
    // are hidden separately.
    HideEquip();
    SetGroup(LockedActive, LockedDeactive, false);
    SetGroup(BuyedActive, BuyedDeactive, false);
    SetGroup(UnlockedActive, UnlockedDeactive, true);
}

void RifleItemView::ShowBuyed() {
    SetGroup(UnlockedActive, UnlockedDeactive, false);
    SetGroup(LockedActive, LockedDeactive, false);
    SetGroup(BuyedActive, BuyedDeactive, true);
    // Runs after the groups, so the equip controls get the last word if a group holds one of them.
    UpdateEquipState();
}

void RifleItemView::UnlockClick() {
    RifleShopItemSO* item = _shopItem.Get();
    if (!item) return;
    // Stops a repeated click from paying for the same unlock twice.
    if (ShopDatabase::IsUnlocked(item->Key)) {
        Log::Warning(item->Key + " is already unlocked: nothing was paid", gameObject());
        return;
    }
    PreferenceBatch batch;
    // The unlock mark is put in the batch before Pay receives it with the price. If Pay returns
    // false, the cell stays locked and no event is sent.
    ShopPurchase::Unlock(batch, item->Key);
    if (!ShopPurchase::Pay(item->UnlockCurrency, batch)) return;
    ShowUnlocked();
    UnlockEvent.Invoke();
    SimpleAnalyticsEvent::SendEvent("UnlockedWeapon", item->Key);
}

void RifleItemView::BuyClick() {
    RifleShopItemSO* item = _shopItem.Get();
    if (!item || !ShopPurchase::BuyOnce(item->Key, item->Price)) return;
    // The cell is switched to bought before the event is raised, so listeners find it in its new
    // state.
    ShowBuyed();
    BuyEvent.Invoke();
    SimpleAnalyticsEvent::SendEvent("PurchaseWeapon", item->Key);
}

void RifleItemView::UpdateEquipState() {
    RifleShopItemSO* item = _shopItem.Get();
    if (!item) return;
    // Both controls start hidden, so a rifle that is not bought, or missing equipment data, shows
    // neither.
    HideEquip();
    PlayerEquipmentData* e = UserData::Equipment();
    if (!e || !ShopDatabase::IsBuyed(item->Key)) return;
    // The comparison covers this cell's slot alone; the same rifle in another slot still gets the
    // equip button here.
    if (e->GetItemFromSlot(_equipSlot) == item->Key) {
        if (SceneObject* o = EquipedButton.Get()) o->SetActive(true);
    } else if (Button* b = EquipButton.Get()) {
        b->gameObject()->SetActive(true);
    }
}

void RifleItemView::Equip() {
    RifleShopItemSO* item = _shopItem.Get();
    PlayerEquipmentData* e = UserData::Equipment();
    // A rifle already in the slot needs no change and no save.
    if (!item || !e || e->GetItemFromSlot(_equipSlot) == item->Key) return;
    e->SetItemToSlot(item->Key, _equipSlot);
    e->Save();
}
