/*
 * Shows a gun's icon and ammunition, and offers a fire-mode toggle on the selected slot. SetData
 * does the catalogue lookup once per binding, while UpdateData reads bullets and mode from the
 * weapon itself, so changes made elsewhere appear without a new SetData.
 */
#include "actors/hud/PlayerInventorySlotWeaponView.h"

#include <string>

#include "combat/weapons/IWeaponFireMode.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/Weapon.h"
#include "frame/items/ItemsDatabase.h"
#include "platform/core/Log.h"

void PlayerInventorySlotWeaponView::SetData(Weapon* weapon) {
    _item = weapon;
    // Dropping the old entry first keeps a failed lookup from leaving the previous weapon's data
    // behind.
    _itemData.Reset();
    SetIcon(nullptr);
    if (weapon) {
        // A gun on a stand belongs to the level, not to the catalogue: it has no entry to look up.
        ItemDataSO* data = nullptr;
        if (!weapon->WeaponOnStand) {
            if (ItemsDatabase::GetFromKey(weapon->Key, data) && data) {
                _itemData = data;
                SetIcon(data->Icon.Get());
            } else if (!weapon->Key.empty()) {
                // An empty key is passed over silently; only a key that names no entry is
                // reported.
                Log::Warning("ItemData not found: " + weapon->Key, gameObject());
            }
        }
        if (auto* r = dynamic_cast<IWeaponReloadable*>(weapon); r && Bullets) Bullets->SetText(std::to_string(r->Bullets()));
    }
    SetContentAlpha(1);
}

void PlayerInventorySlotWeaponView::ClearData() {
    if (Bullets) Bullets->SetText("");
    SetIcon(nullptr);
    SetContentAlpha(0);
}

void PlayerInventorySlotWeaponView::UpdateData() {
    Weapon* weapon = _item.Get();
    // Casting a null weapon gives null, so an empty slot skips the text here and ends with the
    // toggle hidden below.
    if (auto* r = dynamic_cast<IWeaponReloadable*>(weapon); r && Bullets) Bullets->SetText(std::to_string(r->Bullets()));
    auto* modes = dynamic_cast<IWeaponFireMode*>(weapon);
    const bool show = IsSelected() && modes && modes->CanSwitchFireMode();
    if (Button* b = FireModeButton.Get()) b->gameObject()->SetActive(show);
    if (!show) return;
    const int mode = modes->GetFireModeIndex();
    if (SceneObject* o = FireModeBurstView.Get()) o->SetActive(mode == 1);
    if (SceneObject* o = FireModeAutoView.Get()) o->SetActive(mode == 0);
}

void PlayerInventorySlotWeaponView::SwitchFireMode() {
    // Mode 0 switches to 1, and any other mode returns to 0.
    if (auto* modes = dynamic_cast<IWeaponFireMode*>(_item.Get())) modes->SelectFireMode(modes->GetFireModeIndex() == 0 ? 1 : 0);
}
