/*
 * Fills a weapon card once, on Awake, from the shop item and its weapon data; without a shop item
 * it logs an error and leaves the views as they are.
 */
#include "meta/offers/OfferWeaponItem.h"

#include <algorithm>
#include <cctype>

#include "combat/weapons/WeaponDataSO.h"
#include "platform/core/Log.h"

namespace {
// The lambda takes unsigned char because std::toupper is undefined for negative values, which the
// bytes of non-ASCII letters can be as plain char.
std::string Upper(std::string s) {
    // ASCII only: the names' other letters have no case.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Missing data, an unknown key or a parameter without steps shows 0. `fraction` picks the
// fractional value, used for accuracy, over the whole one.
void Show(const Ref<ShopItemParamView>& view, WeaponDataSO* data, const char* key, bool fraction) {
    ShopItemParamView* v = view.Get();
    if (!v) return;
    UpgradeableParameter p;
    float value = 0;
    if (data && data->TryGetParameter(key, p) && !p.Items.empty()) value = fraction ? p.GetValueF() : static_cast<float>(p.GetValueI());
    v->SetValue(value);
}
}  // namespace

void SpecialOfferWeaponItem::Awake() {
    WeaponShopItemSO* item = WeaponShopItem.Get();
    if (!item) {
        Log::Error(fmt::format("Offer weapon card has no shop item ('{0}')", WeaponShopItem.path), gameObject());
        return;
    }
    WeaponDataSO* data = item->WeaponData.Get();
    if (Text* t = NameView.Get()) t->SetText(Upper(item->Name));
    if (Text* t = PowerView.Get()) t->SetText("战力 " + std::to_string(data ? data->GetPower() : 0));
    if (Text* t = PowerMaxView.Get()) t->SetText(std::to_string(data ? data->GetMaxPower() : 0));
    Show(DamageView, data, "伤害", false);
    Show(FireRateView, data, "射速", false);
    Show(AccuracyView, data, "准度", true);
    Show(AmmoView, data, "量", false);
}
