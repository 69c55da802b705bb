/*
 * Keeps one option list per dropdown and leads every change through a thin handler into the shared
 * Choose. Start fills the lists once Awake has added the listeners.
 */
#pragma once
// Test scenes: six dropdowns that dress the player in any outfit of the catalogue, part by part.
#include <vector>

#include "frame/player/OutfitTypes.h"
#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

class OutfitItemDataSO;
class PlayerHumanoid;
class PlayerOutfitController;

class Dev_PlayerOutfitChanger : public SceneComponent {
public:
    // First entry of each list and the text stored when a part is taken off.
    static constexpr const char* NoneOption = "NONE";

    Ref<PlayerHumanoid> Player;
    Ref<Dropdown> DropdownHead, DropdownBody, DropdownLegs, DropdownFoot, DropdownHand, DropdownWrist;
    // The order matches the dropdown's, with NoneOption at 0 and the outfits after it.
    std::vector<Dropdown::OptionData> HeadOptions, BodyOptions, LegsOptions, FootOptions, HandOptions, WristOptions;
    std::vector<Ref<OutfitItemDataSO>> Outfits;
    Ref<PlayerOutfitController> _outfitController;  // kept for scenes that set it; nothing reads it

    void Awake() override;
    void Start() override { GetOutfits(); }
    void GetOutfits();
    // Each handler must name the dropdown it is bound to in Awake and the matching type, or the
    // key lands on another body part.
    void OnHeadChanged(int index) { Choose(DropdownHead, index, OutfitTypes::Head); }
    void OnBodyChanged(int index) { Choose(DropdownBody, index, OutfitTypes::Body); }
    void OnLegsChanged(int index) { Choose(DropdownLegs, index, OutfitTypes::Legs); }
    void OnFootChanged(int index) { Choose(DropdownFoot, index, OutfitTypes::Foot); }
    void OnHandChanged(int index) { Choose(DropdownHand, index, OutfitTypes::Hand); }
    void OnWristChanged(int index) { Choose(DropdownWrist, index, OutfitTypes::Wrist); }
    void PrintOutfits() const;

private:
    void Choose(const Ref<Dropdown>& dropdown, int index, OutfitTypes type);
};
