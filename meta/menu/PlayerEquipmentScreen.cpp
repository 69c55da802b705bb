/*
 * Turns the stored equipment record into slot views and two totals, and wires the slots to pages
 * of the store. Awake binds the clicks once; OnEnable subscribes to the record and redraws, and
 * OnDisable unsubscribes. A change event leads to UpdateSlots, which looks up each stored key in
 * the items database, fills the slots and ends with UpdateStats. The totals are computed from the
 * record again, not from the slot views.
 */
#include "meta/menu/PlayerEquipmentScreen.h"

#include "actors/player/OutfitItemDataSO.h"
#include "combat/weapons/WeaponDataSO.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/player/UserData.h"
#include "frame/ui/TabMenuControlledView.h"
#include "frame/ui/UIScreenView.h"
#include "meta/menu/EquipStoreScreen.h"

namespace {
using SlotTypes = PlayerEquipmentData::SlotTypes;
// Gives null both for an empty key, which stands for an empty slot, and for a key the database
// can't resolve to a T, so callers have a single "no item" case.
template <class T>
T* Find(const std::string& key) {
    T* item = nullptr;
    if (key.empty() || !ItemsDatabase::GetFromKey<T>(key, item)) return nullptr;
    return item;
}
// The page to open comes in as a member function pointer, so one helper serves all slot kinds. A
// slot that is unset or has no Button is skipped.
template <class Slot>
void BindClick(const Ref<Slot>& slot, PlayerEquipmentScreen* owner, void (EquipStoreScreen::*open)()) {
    Slot* s = slot.Get();
    auto* button = s ? s->template GetComponent<Button>() : nullptr;
    if (!button) return;
    button->onClick.AddListener(owner, [owner, open] {
        // The store is looked up at the click, not at binding, so EquipStore may be set or
        // replaced after Awake.
        if (EquipStoreScreen* store = owner->EquipStore.Get()) (store->*open)();
    });
}
}  // namespace

void PlayerEquipmentScreen::Awake() {
    BindClick(MainSlot, this, &EquipStoreScreen::ShowRifles);
    BindClick(ShotgunSlot, this, &EquipStoreScreen::ShowShotguns);
    BindClick(ThrowSlot1, this, &EquipStoreScreen::ShowItems);
    BindClick(UsageSlot1, this, &EquipStoreScreen::ShowItems);
    BindClick(OutfitSlotHead, this, &EquipStoreScreen::ShowHead);
    BindClick(OutfitSlotBody, this, &EquipStoreScreen::ShowBody);
    BindClick(OutfitSlotLegs, this, &EquipStoreScreen::ShowLegs);
    BindClick(OutfitSlotFoot, this, &EquipStoreScreen::ShowFoot);
    if (auto* screen = GetComponent<Vorn::UISystem::UIScreenView>())
        screen->HidedEvent.AddListener(this, [this] {
            // The store is hidden along with this screen, so it doesn't stay open over another
            // tab.
            if (EquipStoreScreen* store = EquipStore.Get()) store->Hide();
        });
}

void PlayerEquipmentScreen::OnEnable() {
    if (PlayerEquipmentData* e = UserData::Equipment()) _equipToken = e->EquipChangedEvent.AddListener(this, [this] { UpdateSlots(); });
    // Runs even without a record, and picks up changes made while the component was disabled and
    // not listening.
    UpdateSlots();
}

void PlayerEquipmentScreen::OnDisable() {
    if (PlayerEquipmentData* e = UserData::Equipment()) e->EquipChangedEvent.RemoveListener(_equipToken);
    _equipToken = 0;
}

void PlayerEquipmentScreen::UpdateSlots() {
    PlayerEquipmentData* e = UserData::Equipment();
    // Without a record these two lambdas give an empty key, so the slots get null data by the same
    // path as empty ones.
    auto slot = [e](SlotTypes s) { return e ? e->GetItemFromSlot(s) : std::string(); };
    auto outfit = [e](OutfitTypes t) { return e ? e->GetOutfit(t) : std::string(); };
    if (auto* s = MainSlot.Get()) s->SetData(Find<WeaponDataSO>(slot(SlotTypes::MainSlot)));
    if (auto* s = ShotgunSlot.Get()) s->SetData(Find<WeaponDataSO>(slot(SlotTypes::ShotgunSlot)));
    if (auto* s = OutfitSlotHead.Get()) s->SetData(Find<OutfitItemDataSO>(outfit(OutfitTypes::Head)));
    if (auto* s = OutfitSlotBody.Get()) s->SetData(Find<OutfitItemDataSO>(outfit(OutfitTypes::Body)));
    if (auto* s = OutfitSlotLegs.Get()) s->SetData(Find<OutfitItemDataSO>(outfit(OutfitTypes::Legs)));
    if (auto* s = OutfitSlotFoot.Get()) s->SetData(Find<OutfitItemDataSO>(outfit(OutfitTypes::Foot)));
    if (auto* s = ThrowSlot1.Get()) s->SetData(Find<ItemDataSO>(slot(SlotTypes::ThrowingSlot1)));
    if (auto* s = UsageSlot1.Get()) s->SetData(Find<ItemDataSO>(slot(SlotTypes::UsageSlot1)));
    UpdateStats();
}

void PlayerEquipmentScreen::UpdateStats() {
    if (Text* t = HealthView.Get()) t->SetText(std::to_string(CalculateHealth()));
    if (Text* t = ArmorView.Get()) t->SetText(std::to_string(CalculateArmor()));
}

int PlayerEquipmentScreen::GetHealthValueFromSlot(OutfitTypes outfitType) {
    PlayerEquipmentData* e = UserData::Equipment();
    OutfitItemDataSO* o = e ? Find<OutfitItemDataSO>(e->GetOutfit(outfitType)) : nullptr;
    return o ? o->AddHealth : 0;
}

int PlayerEquipmentScreen::GetArmorValueFromSlot(OutfitTypes outfitType) {
    PlayerEquipmentData* e = UserData::Equipment();
    OutfitItemDataSO* o = e ? Find<OutfitItemDataSO>(e->GetOutfit(outfitType)) : nullptr;
    return o ? o->ArmorValueMax() : 0;
}

// 100 is the health with no outfit on. Two outfits with AddHealth 20 and 15 and two empty slots
// give 135. Armour has no such base, so there it starts from 0.
int PlayerEquipmentScreen::CalculateHealth() {
    return 100 + GetHealthValueFromSlot(OutfitTypes::Head) + GetHealthValueFromSlot(OutfitTypes::Body) +
           GetHealthValueFromSlot(OutfitTypes::Legs) + GetHealthValueFromSlot(OutfitTypes::Foot);
}

int PlayerEquipmentScreen::CalculateArmor() {
    return GetArmorValueFromSlot(OutfitTypes::Head) + GetArmorValueFromSlot(OutfitTypes::Body) +
           GetArmorValueFromSlot(OutfitTypes::Legs) + GetArmorValueFromSlot(OutfitTypes::Foot);
}

void PlayerEquipmentScreen::ShowTab() {
    if (auto* t = GetComponent<TabMenuControlledView>()) t->Show();
}
