/*
 * Fills the equipment slots from an item and its shop entry. Each SetData stores the item and
 * calls UpdateData, which switches between the empty and filled views and calls the subclass
 * hooks: ShowParams for any item, ShowFound when the shop knows its key.
 */
#include "meta/menu/EquipMenuSlots.h"

#include "actors/player/OutfitItemDataSO.h"
#include "combat/weapons/WeaponDataSO.h"
#include "frame/player/PlayerEquipmentData.h"
#include "meta/shop/ShopDatabase.h"

namespace {
void SetActive(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* s = o.Get()) s->SetActive(on);
}
void SetChildText(SceneObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->GetComponentInChildren<Text>(true)) t->SetText(text);
}
}  // namespace

// The hooks run after the null check, which is why they use _data without testing it. Call this
// through SetData, so that _data is current.
void EquipMenuSlotBase::UpdateData() {
    ItemDataSO* item = Item();
    SetActive(Empty, !item);
    SetActive(Filled, item != nullptr);
    if (!item) return;
    // Comes before the shop lookup, so an outfit's health and armour show even when its key has no
    // shop entry.
    ShowParams();
    ShopItemSO* shop = nullptr;
    if (!ShopDatabase::GetFromKey(item->Key, shop)) {
        if (Image* i = IconView.Get()) i->sprite = nullptr;
        // Puts the missing key on the slot itself, so a gap in the shop data can be seen and
        // traced.
        if (Text* t = NameView.Get()) t->SetText("Error " + item->Key);
        return;
    }
    if (Image* i = IconView.Get()) i->sprite = shop->Icon.Get();
    if (Text* t = NameView.Get()) t->SetText(shop->Name);
    ShowFound(shop);
    // Index 0 or below shows the first frame and 1 the second; from 2 upwards both are hidden.
    SetActive(FrameRare0, shop->RareIndex <= 0);
    SetActive(FrameRare1, shop->RareIndex == 1);
}

void EquipMenu_WeaponSlot::SetData(WeaponDataSO* item) {
    _data = item;
    UpdateData();
}
ItemDataSO* EquipMenu_WeaponSlot::Item() const { return _data.Get(); }
void EquipMenu_WeaponSlot::ShowFound(ShopItemSO*) {
    if (Text* t = PowerView.Get()) t->SetText(_powerPrefix + std::to_string(_data->GetPower()));
}

void EquipMenu_OutfitSlot::SetData(OutfitItemDataSO* item) {
    _data = item;
    UpdateData();
}
ItemDataSO* EquipMenu_OutfitSlot::Item() const { return _data.Get(); }
void EquipMenu_OutfitSlot::ShowParams() {
    OutfitItemDataSO* outfit = _data.Get();
    SetActive(HealthParamView, outfit->AddHealth >= 1);
    if (outfit->AddHealth >= 1) SetChildText(HealthParamView.Get(), "+" + std::to_string(outfit->AddHealth));
    const bool armour = outfit->Armor.Get() != nullptr;
    SetActive(ArmorParamView, armour);
    // The maximum is read only when the outfit has armour; otherwise the view is hidden and its
    // text left alone.
    if (armour) SetChildText(ArmorParamView.Get(), "+" + std::to_string(outfit->ArmorValueMax()));
}

void EquipMenu_ItemSlot::SetData(ItemDataSO* item) {
    _data = item;
    UpdateData();
}
ItemDataSO* EquipMenu_ItemSlot::Item() const { return _data.Get(); }
void EquipMenu_ItemSlot::ShowFound(ShopItemSO*) {
    if (Text* t = CounterView.Get())
        t->SetText(std::to_string(PlayerEquipmentData::GetItemCount(CountKey.empty() ? _data->Key : CountKey)));
}
