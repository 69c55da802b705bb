/*
 * Fills six dropdowns from the outfit catalogue and turns a choice in one of them into a stored
 * key and a refreshed player. Awake adds the listeners, GetOutfits then builds the option lists
 * and shows what is worn, and each handler ends in Choose. There the index is turned back into the
 * option's text, which goes into the equipment record before the outfit controller is told to
 * update. The option text is the outfit key itself, so changing what is shown would also change
 * what is stored.
 */
#include "actors/player/Dev_PlayerOutfitChanger.h"

#include "actors/player/OutfitItemDataSO.h"
#include "actors/player/PlayerHumanoid.h"
#include "actors/player/PlayerOutfitController.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/player/UserData.h"
#include "platform/core/Log.h"

void Dev_PlayerOutfitChanger::Awake() {
    // Pairs a dropdown with its handler, so that one loop can add all six listeners.
    struct Binding {
        Ref<Dropdown>& dropdown;
        void (Dev_PlayerOutfitChanger::*handler)(int);
    };
    // The handler is copied into the lambda because b ends with its loop pass, long before the
    // event fires. A dropdown the scene leaves unset is skipped.
    for (Binding b : {Binding{DropdownHead, &Dev_PlayerOutfitChanger::OnHeadChanged},
                      Binding{DropdownBody, &Dev_PlayerOutfitChanger::OnBodyChanged},
                      Binding{DropdownLegs, &Dev_PlayerOutfitChanger::OnLegsChanged},
                      Binding{DropdownFoot, &Dev_PlayerOutfitChanger::OnFootChanged},
                      Binding{DropdownHand, &Dev_PlayerOutfitChanger::OnHandChanged},
                      Binding{DropdownWrist, &Dev_PlayerOutfitChanger::OnWristChanged}})
        if (b.dropdown) b.dropdown->onValueChanged.AddListener(this, [this, h = b.handler](int i) { (this->*h)(i); });
}

// Can run again: the outfits, the option lists and the dropdowns are all emptied before they are
// filled.
void Dev_PlayerOutfitChanger::GetOutfits() {
    Outfits.clear();
    if (ItemsDatabaseSO* db = ItemsDatabase::Get())
        for (OutfitItemDataSO* o : db->GetItemsOfType<OutfitItemDataSO>()) Outfits.emplace_back(o);
    std::vector<Dropdown::OptionData>* lists[] = {&HeadOptions, &BodyOptions, &LegsOptions, &FootOptions, &HandOptions, &WristOptions};
    // Puts NoneOption at index 0 of every list, which is also the fallback selection below.
    for (auto* list : lists) *list = {{NoneOption, nullptr}};
    for (auto& ref : Outfits) {
        const OutfitItemDataSO* o = ref.Get();
        if (!o) continue;
        Dropdown::OptionData option{o->Key, o->Icon.Get()};
        switch (o->OutfitType) {
            case OutfitTypes::Head: HeadOptions.push_back(option); break;
            case OutfitTypes::Body: BodyOptions.push_back(option); break;
            case OutfitTypes::Legs: LegsOptions.push_back(option); break;
            case OutfitTypes::Foot: FootOptions.push_back(option); break;
            case OutfitTypes::Hand: HandOptions.push_back(option); break;
            case OutfitTypes::Wrist: WristOptions.push_back(option); break;
            default: break;  // Face and All have no dropdown
        }
    }
    PlayerEquipmentData* record = UserData::Equipment();
    // Must outlive worn, which may refer to it when there is no equipment record.
    CharacterData none;
    const CharacterData& worn = record ? record->GetSelectedCharacter() : none;
    struct Fill {
        Ref<Dropdown>& dropdown;
        const std::vector<Dropdown::OptionData>& options;
        const std::string& current;
    };
    for (Fill f : {Fill{DropdownHead, HeadOptions, worn.EquipHead}, Fill{DropdownBody, BodyOptions, worn.EquipBody},
                   Fill{DropdownLegs, LegsOptions, worn.EquipLegs}, Fill{DropdownFoot, FootOptions, worn.EquipFoot},
                   Fill{DropdownHand, HandOptions, worn.EquipHand}, Fill{DropdownWrist, WristOptions, worn.EquipWrist}}) {
        if (!f.dropdown) continue;
        f.dropdown->ClearOptions();
        f.dropdown->AddOptions(f.options);
        // With the options NONE, a, b and b worn this ends at 2; a worn key that is not in the
        // list leaves it at 0, so NONE is shown.
        int selected = 0;
        for (size_t i = 0; i < f.options.size(); ++i)
            if (f.options[i].text == f.current) selected = static_cast<int>(i);
        // The listeners are already attached, so a notifying setter could run Choose and overwrite
        // a worn key that the catalogue lacks with NONE.
        f.dropdown->SetValueWithoutNotify(selected);
    }
}

void Dev_PlayerOutfitChanger::Choose(const Ref<Dropdown>& dropdown, int index, OutfitTypes type) {
    PlayerEquipmentData* record = UserData::Equipment();
    // The index is checked against the dropdown's own options, as the text is read from there and
    // not from the lists of this class.
    if (!dropdown || !record || index < 0 || index >= static_cast<int>(dropdown->options.size())) return;
    // "NONE" is stored as it is: the catalogue does not know it, so the part comes off.
    record->SetOutfit(dropdown->options[static_cast<size_t>(index)].text, type);
    PlayerOutfitController* outfits = Player ? Player->OutfitController.Get() : nullptr;
    // Reached after the key is stored, so the record changes even when no player or outfit
    // controller is set.
    if (outfits) outfits->UpdateAll(0, OutfitTypes::All);
}

void Dev_PlayerOutfitChanger::PrintOutfits() const {
    for (auto& ref : Outfits)
        if (const OutfitItemDataSO* o = ref.Get()) Log::Info(o->Name);
}
