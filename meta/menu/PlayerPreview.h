#pragma once
// The player's character shown in the menu, in the equipment of the stored record: every change of an
// equipment slot of its character reloads the loadout and puts the slot-0 weapon in its hands.
#include "frame/player/PlayerEquipmentData.h"
#include "platform/core/Object.h"

class Humanoid;
class PlayerEquipmentLoader;

class PlayerPreview : public SceneComponent {
public:
    int CharacterIndex = 0;
    Ref<Humanoid> Model;
    Ref<PlayerEquipmentLoader> EquipLoader;
    bool UpdateOnEnable = true;
    // Take the weapon at once instead of with the animated switch.
    bool UpdateForce = false;

    void OnEnable() override;
    void OnDisable() override;
    void UpdatePreview(int characterIndex, PlayerEquipmentData::SlotTypes slot);
    int Updates() const { return _updates; }

private:
    ListenerToken _token = 0;
    Ref<PlayerEquipmentData> _listened;
    int _updates = 0;
};
