/*
 * Plain text fields, plus one list of name and member pairs that drives both directions of the
 * JSON record. PlayerEquipmentData reads and writes through that list, so a field left out of it
 * is neither saved nor restored.
 */
#pragma once
// What one character has equipped: the item key in each slot and outfit field (empty = nothing).
#include <string>

struct CharacterData {
    std::string Name;
    std::string PrimarySlot;
    // The defaults also fill gaps when a record is read: a stored character without "MainSlot"
    // gets "Weapon_UMP", while a stored empty text stays empty.
    std::string MainSlot = "Weapon_UMP";
    std::string ShotgunSlot = "Weapon_SPAS";
    std::string SniperSlot = "Weapon_SVD";
    std::string ThrowingSlot1 = "Weapon_Grenade";
    std::string ThrowingSlot2;
    std::string UsageSlot1 = "Weapon_AID";
    std::string UsageSlot2;
    std::string EquipHead;
    std::string EquipBody;
    std::string EquipLegs;
    std::string EquipFace;
    std::string EquipHand;
    std::string EquipFoot;
    std::string EquipWrist;

    // The sixteen members in record order, for the record's reader and writer.
    template <class F>
    static void ForEachField(F&& f) {
        // The texts are the JSON member names. Renaming one makes values stored under the old name
        // be ignored on the next load.
        f("Name", &CharacterData::Name);
        f("PrimarySlot", &CharacterData::PrimarySlot);
        f("MainSlot", &CharacterData::MainSlot);
        f("ShotgunSlot", &CharacterData::ShotgunSlot);
        f("SniperSlot", &CharacterData::SniperSlot);
        f("ThrowingSlot1", &CharacterData::ThrowingSlot1);
        f("ThrowingSlot2", &CharacterData::ThrowingSlot2);
        f("UsageSlot1", &CharacterData::UsageSlot1);
        f("UsageSlot2", &CharacterData::UsageSlot2);
        f("EquipHead", &CharacterData::EquipHead);
        f("EquipBody", &CharacterData::EquipBody);
        f("EquipLegs", &CharacterData::EquipLegs);
        f("EquipFace", &CharacterData::EquipFace);
        f("EquipHand", &CharacterData::EquipHand);
        f("EquipFoot", &CharacterData::EquipFoot);
        f("EquipWrist", &CharacterData::EquipWrist);
    }
};
