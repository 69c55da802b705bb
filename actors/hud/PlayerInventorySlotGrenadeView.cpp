/*
 * Fills a slot from a weapon's catalogue entry and then rewrites its count on each UpdateData. A
 * weapon without an entry still occupies the slot, with full opacity but no icon.
 */
#include "actors/hud/PlayerInventorySlotGrenadeView.h"

#include <string>

#include "combat/weapons/IWeaponConsumable.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/Weapon.h"
#include "frame/items/ItemsDatabase.h"

void PlayerInventorySlotGrenadeView::SetData(Weapon* weapon) {
    _item = weapon;
    _itemData.Reset();
    SetIcon(nullptr);
    ItemDataSO* data = nullptr;
    if (weapon && ItemsDatabase::GetFromKey(weapon->Key, data) && data) {
        _itemData = data;
        SetIcon(data->Icon.Get());
    }
    SetContentAlpha(1);
}

void PlayerInventorySlotGrenadeView::ClearData() {
    if (Bullets) Bullets->SetText("");
    SetIcon(nullptr);
    SetContentAlpha(0);
}

void PlayerInventorySlotGrenadeView::UpdateData() {
    Weapon* weapon = _item.Get();
    if (!weapon) return;
    // Loaded and carried amounts add up: a weapon offering both interfaces with 1 loaded and 3
    // carried shows 4.
    int count = 0;
    if (auto* r = dynamic_cast<IWeaponReloadable*>(weapon)) count += r->Bullets();
    if (auto* c = dynamic_cast<IWeaponConsumable*>(weapon)) count += c->Count();
    if (Bullets) Bullets->SetText(std::to_string(count));
}
