#pragma once
// A gun slot: icon from the catalogue, bullets in the magazine, and the fire-mode toggle while selected.
#include "actors/hud/PlayerInventorySlotView.h"

class ItemDataSO;

class PlayerInventorySlotWeaponView : public PlayerInventorySlotView {
public:
    Ref<Text> Bullets;
    Ref<Button> FireModeButton;
    Ref<SceneObject> FireModeAutoView;
    Ref<SceneObject> FireModeBurstView;

    Weapon* Item() const { return _item.Get(); }
    ItemDataSO* ItemData() const { return _itemData.Get(); }

    void SetData(Weapon* weapon) override;
    void ClearData() override;
    void UpdateData() override;
    void SwitchFireMode();

private:
    Ref<ItemDataSO> _itemData;
};
