#pragma once
// What the player has equipped (per character: slot and outfit item keys, plus body armor), saved as one
// JSON record under "PlayerEquipmentData"; and the stored count of every consumable, under key + "_count".
#include <string>
#include <vector>

#include "frame/player/CharacterData.h"
#include "frame/player/OutfitTypes.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class PlayerEquipmentData : public SceneComponent {
public:
    enum class SlotTypes {
        All = -1,
        PrimarySlot = 0,
        MainSlot = 1,
        SniperSlot = 2,
        ShotgunSlot = 3,
        ThrowingSlot1 = 4,
        ThrowingSlot2 = 5,
        UsageSlot1 = 6,
        UsageSlot2 = 7
    };
    struct StartedItemData {
        std::string Key;
        int Count = 0;
    };

    static constexpr const char* RecordKey = "PlayerEquipmentData";
    static constexpr const char* CountSuffix = "_count";

    int SelectedCharacter = 0;
    std::vector<CharacterData> Characters;
    std::string ArmorBody;
    std::vector<StartedItemData> StartedItems;
    SceneEvent<> EquipChangedEvent;
    SceneEvent<int, OutfitTypes> OutfitChangedEvent;
    SceneEvent<int, SlotTypes> SlotChangedEvent;

    // The selected character's record. When SelectedCharacter is outside Characters (a scene without
    // characters) this logs an error and gives a throw-away record, so callers never read out of range.
    CharacterData& GetSelectedCharacter();

    void SetItemToSlot(const std::string& key, SlotTypes slotType);
    std::string GetItemFromSlot(SlotTypes slotType);
    int GetItemCount(SlotTypes slotType);
    void SetOutfit(const std::string& key, OutfitTypes outfitType);
    std::string GetOutfit(OutfitTypes outfitType);

    // Seeds missing counts from StartedItems, then applies the stored record. A record that does not
    // parse or has members of the wrong type logs one error and changes nothing (the stored text stays).
    void Load();
    // Writes the record (pretty-printed JSON); not flushed.
    void Save();
    std::string ToJson() const;
    // Applies a record text; members absent from it keep their values. False when rejected.
    bool FromJson(const std::string& text);

    static int GetItemCount(const std::string& itemKey);
    static void SetItemCount(const std::string& itemKey, int value);
    static void AddItemCount(const std::string& itemKey, int value);
    static bool TryUseItem(const std::string& itemKey, int value);

private:
    bool HasSelectedCharacter() const;
    CharacterData _noCharacter;
};
