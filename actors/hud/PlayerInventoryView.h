#pragma once
// The HUD's weapon bar: keeps the slot views in step with the player's inventory, marks the selected slot
// and the one being switched to, fades while switching is locked, and turns a tap into a switch.
#include <vector>

#include "actors/hud/PlayerInventorySlotView.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

class GameCanvas;
class HumanoidEquipController;

class PlayerInventoryView : public SceneComponent {
public:
    float FadeSpeed = 2;
    float FadeValue = 0.4f;
    std::vector<Ref<PlayerInventorySlotView>> SlotsViews;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SelectSlot(int index) { SelectWeapon(index); }
    void SelectWeapon(int slotIndex);
    void SelectView(int slotIndex);
    void SelectNextView(int slotIndex);
    void FillViews();

    HumanoidEquipController* EquipController() const { return _equip.Get(); }

private:
    PlayerInventorySlotView* ViewAt(int index) const;

    Ref<CanvasGroup> _canvasGroup;
    Ref<GameCanvas> _gameCanvas;
    Ref<HumanoidEquipController> _equip;
    Ref<SceneComponent> _inventory;
    bool _lastCanSwap = true;
    float _canvasGroupAlphaTarget = 1;
    ListenerToken _partialToken = 0, _changedToken = 0, _updateToken = 0;
};
