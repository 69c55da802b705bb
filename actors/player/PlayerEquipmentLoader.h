#pragma once
// Fills the player's four inventory slots (two guns, two grenades) when a level starts: from the stored
// equipment record, from item keys, from templates, or from scene objects placed as they are.
#include <string>

#include "frame/player/PlayerEquipmentData.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

class Inventory;

class PlayerEquipmentLoader : public SceneComponent {
public:
    using SlotTypes = PlayerEquipmentData::SlotTypes;
    enum class LoadSources { UserData = 0, Keys = 1, Templates = 2, InstancedTemplates = 3 };

    // What a template slot is filled from: a registered template (Templates) or a scene object
    // (InstancedTemplates).
    struct ItemSource {
        const ObjectTemplate* Template = nullptr;
        Ref<SceneObject> Object;
    };

    Ref<::Inventory> Inventory;
    bool ActiveFirst = true, ActiveSecond = true, ActiveGrenade1 = true, ActiveGrenade2 = true;
    SlotTypes FirstSlotEquip = SlotTypes::MainSlot;
    SlotTypes SecondSlotEquip = SlotTypes::ShotgunSlot;
    SlotTypes GrenadeSlotEquip1 = SlotTypes::ThrowingSlot1;
    SlotTypes GrenadeSlotEquip2 = SlotTypes::ThrowingSlot2;
    bool ActiveItem1 = true, ActiveItem2 = true;
    SlotTypes ItemSlot1 = SlotTypes::UsageSlot1;
    SlotTypes ItemSlot2 = SlotTypes::UsageSlot2;
    LoadSources LoadSource = LoadSources::UserData;
    bool OverrideFromUserData = false;
    std::string KeyFirst, KeySecond, KeyGrenade1, KeyGrenade2;
    ItemSource TemplateFirst, TemplateSecond, TemplateGrenade1, TemplateGrenade2;

    void Awake() override { Load(); }

    void Load();
    void Clear();
    void Reload() {
        Clear();
        Load();
    }
    bool IsLoaded() const { return _isLoaded; }

    bool IsSlotActive(int slotIndex) const;
    SlotTypes GetEquipOfSlotIndex(int index) const;

    void LoadFromKey(int slotIndex, const std::string& key);
    void LoadFromObject(int slotIndex, const ItemSource& source);

private:
    static PlayerEquipmentData* Record();
    void Put(int slotIndex, SceneObject* instance);

    bool _isLoaded = false;
};
