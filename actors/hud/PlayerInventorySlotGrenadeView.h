#pragma once
// A grenade slot (and the aid-kit button): icon and the count left.
#include "actors/hud/PlayerInventorySlotView.h"

class ItemDataSO;

class PlayerInventorySlotGrenadeView : public PlayerInventorySlotView {
public:
    Ref<Text> Bullets;

    Weapon* Item() const { return _item.Get(); }
    ItemDataSO* ItemData() const { return _itemData.Get(); }

    void SetData(Weapon* weapon) override;
    void ClearData() override;
    void UpdateData() override;

private:
    Ref<ItemDataSO> _itemData;
};
