#pragma once
// The equipment tab: the selected character's weapons, outfits, grenade and aid kit, with the health and
// armour they give; a tap on a slot opens the store page that sells that kind of item.
#include "frame/player/OutfitTypes.h"
#include "meta/menu/EquipMenuSlots.h"

class MainMenuController;
class EquipStoreScreen;
class PlayerPreview;

class PlayerEquipmentScreen : public SceneComponent {
public:
    Ref<PlayerPreview> Player;  // the character shown in its equipment
    Ref<Text> HealthView, ArmorView;
    Ref<EquipMenu_WeaponSlot> MainSlot, ShotgunSlot;
    Ref<EquipMenu_OutfitSlot> OutfitSlotHead, OutfitSlotBody, OutfitSlotLegs, OutfitSlotFoot;
    Ref<EquipMenu_ItemSlot> ThrowSlot1, UsageSlot1;
    Ref<MainMenuController> MainMenu;
    Ref<EquipStoreScreen> EquipStore;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateSlots();
    void UpdateStats();
    int CalculateHealth();
    int CalculateArmor();
    int GetHealthValueFromSlot(OutfitTypes outfitType);
    int GetArmorValueFromSlot(OutfitTypes outfitType);
    void ShowTab();

private:
    ListenerToken _equipToken = 0;
};
