/*
 * Keeps the characters' equipment in memory and converts it to and from one JSON record, while
 * item counts go straight to the preference store, one entry per item. Setters look up the
 * matching CharacterData field as a pointer to member, write it on the selected character and then
 * raise the events. Load seeds counts and passes the stored text to FromJson, which commits only
 * once the whole text has been accepted; Save writes what ToJson builds. Equipment changes
 * therefore wait for Save, whereas count changes are flushed at once.
 */
#include "frame/player/PlayerEquipmentData.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "frame/ClampToInt32.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace {
using Member = std::string CharacterData::*;

// Maps a slot to its field. All, or a value outside the enum, gives nullptr, which callers must
// test before use.
Member SlotMember(PlayerEquipmentData::SlotTypes slot) {
    using S = PlayerEquipmentData::SlotTypes;
    switch (slot) {
        case S::PrimarySlot: return &CharacterData::PrimarySlot;
        case S::MainSlot: return &CharacterData::MainSlot;
        case S::SniperSlot: return &CharacterData::SniperSlot;
        case S::ShotgunSlot: return &CharacterData::ShotgunSlot;
        case S::ThrowingSlot1: return &CharacterData::ThrowingSlot1;
        case S::ThrowingSlot2: return &CharacterData::ThrowingSlot2;
        case S::UsageSlot1: return &CharacterData::UsageSlot1;
        case S::UsageSlot2: return &CharacterData::UsageSlot2;
        default: return nullptr;
    }
}

// Face keeps its own field, so a face and a foot outfit never replace each other.
Member OutfitMember(OutfitTypes outfit) {
    switch (outfit) {
        case OutfitTypes::Head: return &CharacterData::EquipHead;
        case OutfitTypes::Body: return &CharacterData::EquipBody;
        case OutfitTypes::Legs: return &CharacterData::EquipLegs;
        case OutfitTypes::Face: return &CharacterData::EquipFace;
        case OutfitTypes::Hand: return &CharacterData::EquipHand;
        case OutfitTypes::Foot: return &CharacterData::EquipFoot;
        case OutfitTypes::Wrist: return &CharacterData::EquipWrist;
        default: return nullptr;
    }
}

// Accepts only whole numbers that fit an int and leaves out alone otherwise: 3000000000 is too
// large, and 2.0 is refused because JSON parsing makes it a float.
bool ReadInt(const nlohmann::json& j, int& out) {
    if (!j.is_number_integer()) return false;
    const auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

bool PlayerEquipmentData::HasSelectedCharacter() const {
    return SelectedCharacter >= 0 && SelectedCharacter < static_cast<int>(Characters.size());
}

CharacterData& PlayerEquipmentData::GetSelectedCharacter() {
    if (HasSelectedCharacter()) return Characters[static_cast<size_t>(SelectedCharacter)];
    Log::Error(fmt::format("Selected character {0} not exist ({1} characters)", SelectedCharacter, Characters.size()),
               gameObject());
    // Reset on each call, so what an earlier caller wrote into the spare record is not seen by the
    // next one.
    _noCharacter = CharacterData{};
    return _noCharacter;
}

// Stores the key as given; an empty key clears the slot. Both events are raised on every call,
// even when the key is unchanged or the slot has no field, with the slot event first.
void PlayerEquipmentData::SetItemToSlot(const std::string& key, SlotTypes slotType) {
    if (Member m = SlotMember(slotType)) GetSelectedCharacter().*m = key;
    SlotChangedEvent.Invoke(SelectedCharacter, slotType);
    EquipChangedEvent.Invoke();
}

std::string PlayerEquipmentData::GetItemFromSlot(SlotTypes slotType) {
    Member m = SlotMember(slotType);
    return m ? GetSelectedCharacter().*m : std::string();
}

int PlayerEquipmentData::GetItemCount(SlotTypes slotType) {
    const std::string key = GetItemFromSlot(slotType);
    // An empty slot counts as 0 without a store lookup. The inner call picks the static overload
    // that takes a key.
    return key.empty() ? 0 : GetItemCount(key);
}

void PlayerEquipmentData::SetOutfit(const std::string& key, OutfitTypes outfitType) {
    // "NONE" is stored as an empty text, the same as nothing equipped, so GetOutfit never has to
    // know the word for keys set here.
    if (Member m = OutfitMember(outfitType)) GetSelectedCharacter().*m = key == "NONE" ? std::string() : key;
    OutfitChangedEvent.Invoke(SelectedCharacter, outfitType);
    EquipChangedEvent.Invoke();
}

std::string PlayerEquipmentData::GetOutfit(OutfitTypes outfitType) {
    Member m = OutfitMember(outfitType);
    return m ? GetSelectedCharacter().*m : std::string();
}

void PlayerEquipmentData::Load() {
    // Only counts that have no entry are seeded. An item used down to 0 still has its entry, so it
    // is not handed out again on the next load. This runs before FromJson, which may replace
    // StartedItems.
    for (const auto& entry : StartedItems)
        if (!PreferenceStore::HasKey(entry.Key + CountSuffix)) SetItemCount(entry.Key, entry.Count);
    const std::string text = PreferenceStore::GetString(RecordKey, "");
    // Nothing saved yet: the component's own values stay, and no error is logged.
    if (text.empty()) return;
    FromJson(text);
}

void PlayerEquipmentData::Save() { PreferenceStore::SetString(RecordKey, ToJson()); }

std::string PlayerEquipmentData::ToJson() const {
    // The ordered variant keeps members in the order they are inserted, so the text follows
    // ForEachField.
    nlohmann::ordered_json j;
    j["SelectedCharacter"] = SelectedCharacter;
    auto characters = nlohmann::ordered_json::array();
    for (const auto& c : Characters) {
        nlohmann::ordered_json cj;
        CharacterData::ForEachField([&](const char* name, Member m) { cj[name] = c.*m; });
        characters.push_back(std::move(cj));
    }
    j["Characters"] = std::move(characters);
    j["ArmorBody"] = ArmorBody;
    auto started = nlohmann::ordered_json::array();
    // Each inner pair starts with a text, so the library builds an object with Key and Count
    // rather than a nested array.
    for (const auto& s : StartedItems) started.push_back({{"Key", s.Key}, {"Count", s.Count}});
    j["StartedItems"] = std::move(started);
    return j.dump(4);
}

bool PlayerEquipmentData::FromJson(const std::string& text) {
    auto reject = [&](const std::string& why) {
        Log::Error(fmt::format("Stored \"{0}\" could not be read ({1}); keeping the current equipment", RecordKey, why),
                   gameObject());
        return false;
    };
    // With the last argument false, a syntax error yields a discarded value instead of an
    // exception.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return reject("not JSON");
    if (!j.is_object()) return reject("not an object");

    // Everything is read into copies first, so a bad member leaves the component untouched.
    int selected = SelectedCharacter;
    std::vector<CharacterData> characters = Characters;
    std::string armor = ArmorBody;
    std::vector<StartedItemData> started = StartedItems;

    if (auto it = j.find("SelectedCharacter"); it != j.end() && !ReadInt(*it, selected))
        return reject("SelectedCharacter is not a whole number");
    if (auto it = j.find("Characters"); it != j.end()) {
        if (!it->is_array()) return reject("Characters is not a list");
        // A stored list replaces the present one as a whole; entries are not merged by position or
        // name.
        characters.clear();
        for (const auto& cj : *it) {
            if (!cj.is_object()) return reject("a character is not an object");
            CharacterData c;
            bool ok = true;
            CharacterData::ForEachField([&](const char* name, Member m) {
                auto f = cj.find(name);
                if (f == cj.end()) return;
                // The lambda cannot leave the outer function, so a wrong type is noted in ok and
                // rejected after the fields have been visited.
                if (!f->is_string()) ok = false;
                else c.*m = f->get<std::string>();
            });
            if (!ok) return reject("a character field is not a text");
            characters.push_back(std::move(c));
        }
    }
    if (auto it = j.find("ArmorBody"); it != j.end()) {
        if (!it->is_string()) return reject("ArmorBody is not a text");
        armor = it->get<std::string>();
    }
    if (auto it = j.find("StartedItems"); it != j.end()) {
        if (!it->is_array()) return reject("StartedItems is not a list");
        started.clear();
        for (const auto& sj : *it) {
            if (!sj.is_object()) return reject("a started item is not an object");
            StartedItemData s;
            if (auto k = sj.find("Key"); k != sj.end()) {
                if (!k->is_string()) return reject("a started item key is not a text");
                s.Key = k->get<std::string>();
            }
            if (auto c = sj.find("Count"); c != sj.end() && !ReadInt(*c, s.Count))
                return reject("a started item count is not a whole number");
            started.push_back(std::move(s));
        }
    }
    // The range is checked only when the record has a say in the selection, so a record holding
    // just ArmorBody also loads where there are no characters. Otherwise the index must fit the
    // resulting list: with 2 characters, 0 and 1 pass and 2 is rejected.
    const bool touchesSelection = j.contains("SelectedCharacter") || j.contains("Characters");
    if (touchesSelection && (selected < 0 || selected >= static_cast<int>(characters.size())))
        return reject(fmt::format("selected character {0} of {1}", selected, characters.size()));

    // Nothing below can reject the record any more, so the four members change together.
    SelectedCharacter = selected;
    Characters = std::move(characters);
    ArmorBody = std::move(armor);
    StartedItems = std::move(started);
    return true;
}

int PlayerEquipmentData::GetItemCount(const std::string& itemKey) {
    // Read by views and weapons every frame: the key is built in kept storage.
    static std::string key;
    key.assign(itemKey).append(CountSuffix);
    return PreferenceStore::GetInt(key, 0);
}

void PlayerEquipmentData::SetItemCount(const std::string& itemKey, int value) {
    PreferenceStore::SetInt(itemKey + CountSuffix, value);
    PreferenceStore::Flush();
}

void PlayerEquipmentData::AddItemCount(const std::string& itemKey, int value) {
    // The sum is formed in 64 bits, so 2147483647 + 1 does not overflow before ClampToInt32
    // narrows it.
    SetItemCount(itemKey, ClampToInt32(int64_t{GetItemCount(itemKey)} + value));
}

// Takes the full amount or nothing: with 3 in stock, using 5 returns false and stores nothing,
// while using 3 stores 0 and returns true.
bool PlayerEquipmentData::TryUseItem(const std::string& itemKey, int value) {
    const int count = GetItemCount(itemKey);
    if (count < value) return false;
    SetItemCount(itemKey, ClampToInt32(int64_t{count} - value));
    return true;
}
