#pragma once
// The slot views of the equipment tab: a weapon slot with its power, an outfit slot with its health and
// armour, an item slot with the owned count. Each shows its item's shop name and icon.
#include <string>

#include "platform/ui/Ui.h"

class ItemDataSO;
class WeaponDataSO;
class OutfitItemDataSO;
class ShopItemSO;

class EquipMenuSlotBase : public SceneComponent {
public:
    Ref<SceneObject> Empty, Filled, FrameRare0, FrameRare1;
    Ref<Image> IconView;
    Ref<Text> NameView;
    void UpdateData();

protected:
    virtual ItemDataSO* Item() const = 0;
    virtual void ShowParams() {}
    virtual void ShowFound(ShopItemSO*) {}
};

class EquipMenu_WeaponSlot : public EquipMenuSlotBase {
public:
    Ref<Text> PowerView;
    void SetData(WeaponDataSO* item);

protected:
    ItemDataSO* Item() const override;
    void ShowFound(ShopItemSO*) override;
    std::string _powerPrefix = "战力 ";
    Ref<WeaponDataSO> _data;
};

class EquipMenu_OutfitSlot : public EquipMenuSlotBase {
public:
    Ref<SceneObject> HealthParamView, ArmorParamView;
    void SetData(OutfitItemDataSO* item);

protected:
    ItemDataSO* Item() const override;
    void ShowParams() override;
    std::string _powerPrefix = "战力 ";
    Ref<OutfitItemDataSO> _data;
};

class EquipMenu_ItemSlot : public EquipMenuSlotBase {
public:
    Ref<Text> CounterView;
    // The item key whose stored count the slot shows; empty for the slot item's own. The aid-kit slot holds
    // the kit as a weapon ("Weapon_AID") while the kits the player has are counted as "UsageItem_AIDKit".
    std::string CountKey;
    void SetData(ItemDataSO* item);

protected:
    ItemDataSO* Item() const override;
    void ShowFound(ShopItemSO*) override;
    Ref<ItemDataSO> _data;
};
