/*
 * Redraws the menu character when its stored equipment changes. OnEnable subscribes and may
 * refresh at once; each event then goes to UpdatePreview, which drops those for other characters.
 */
#include "meta/menu/PlayerPreview.h"

#include "actors/player/PlayerEquipmentLoader.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "frame/player/UserData.h"

void PlayerPreview::OnEnable() {
    PlayerEquipmentData* record = UserData::Equipment();
    if (record) {
        // The record is remembered so that OnDisable unsubscribes from this very one, even if
        // UserData::Equipment() returns another by then.
        _listened = record;
        _token = record->SlotChangedEvent.AddListener(
            this, [this](int index, PlayerEquipmentData::SlotTypes slot) { UpdatePreview(index, slot); });
    }
    if (UpdateOnEnable) UpdatePreview(CharacterIndex, PlayerEquipmentData::SlotTypes::MainSlot);
}

void PlayerPreview::OnDisable() {
    if (PlayerEquipmentData* record = _listened.Get()) record->SlotChangedEvent.RemoveListener(_token);
    _listened = nullptr;
    _token = 0;
}

void PlayerPreview::UpdatePreview(int characterIndex, PlayerEquipmentData::SlotTypes) {
    if (characterIndex != CharacterIndex) return;
    Humanoid* model = Model.Get();
    HumanoidEquipController* equip = model ? model->EquipController.Get() : nullptr;
    if (equip) equip->ForceHideWeapon(false);
    // Reload comes before the weapon is selected, so that slot 0 is taken from the new loadout.
    if (PlayerEquipmentLoader* loader = EquipLoader.Get()) loader->Reload();
    if (equip) {
        if (UpdateForce)
            equip->ForceSelectWeapon(0);
        else
            equip->SelectWeapon(0);
    }
    ++_updates;
}
