/*
 * Mirrors the equip controller and its inventory onto the slot views. Events drive the structure:
 * an inventory update refills the slots, a partial change moves the selection, and a completed
 * change clears the next-slot mark. Update polls the rest, refreshing each view and easing the
 * bar's opacity. A tap goes through SelectWeapon to the controller, and the selection frame moves
 * only when the controller reports back.
 */
#include "actors/hud/PlayerInventoryView.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "characters/Inventory.h"
#include "combat/weapons/Weapon.h"
#include "levels/GameCanvas.h"
#include "platform/core/Time.h"

void PlayerInventoryView::Awake() {
    _canvasGroup = GetComponent<CanvasGroup>();
    _gameCanvas = GetComponentInParent<GameCanvas>(true);
    Humanoid* player = _gameCanvas ? _gameCanvas->Player.Get() : nullptr;
    _equip = player ? player->EquipController.Get() : nullptr;
    HumanoidEquipController* equip = _equip.Get();
    if (!equip) return;
    // The event reports later changes only, so the slot already selected is marked by hand.
    SelectView(equip->SelectedSlot);
    _partialToken = equip->PartialChangedEvent.AddListener(this, [this](int slot) { SelectView(slot); });
    // No view has index -1, so this removes the next-slot mark from all of them.
    _changedToken = equip->ChangedEvent.AddListener(this, [this](int) { SelectNextView(-1); });
    FillViews();
    if (::Inventory* inv = equip->Inventory.Get()) {
        _inventory = inv;
        _updateToken = inv->UpdateEvent.AddListener(this, [this] { FillViews(); });
    }
}

// Filling again picks up items placed in the inventory since Awake.
void PlayerInventoryView::Start() { FillViews(); }

void PlayerInventoryView::OnDestroy() {
    if (HumanoidEquipController* equip = _equip.Get()) {
        equip->PartialChangedEvent.RemoveListener(_partialToken);
        equip->ChangedEvent.RemoveListener(_changedToken);
    }
    // The field holds the base component type, so it is cast back to reach the event.
    if (auto* inv = dynamic_cast<::Inventory*>(_inventory.Get())) inv->UpdateEvent.RemoveListener(_updateToken);
}

PlayerInventorySlotView* PlayerInventoryView::ViewAt(int index) const {
    if (index < 0 || index >= static_cast<int>(SlotsViews.size())) return nullptr;
    return SlotsViews[static_cast<size_t>(index)].Get();
}

void PlayerInventoryView::FillViews() {
    HumanoidEquipController* equip = _equip.Get();
    ::Inventory* inv = equip ? equip->Inventory.Get() : nullptr;
    if (!inv) return;
    auto fill = [&](int view, int slot) {
        PlayerInventorySlotView* v = ViewAt(view);
        if (!v) return;
        // An item that is not a weapon casts to null, and its slot is hidden like an empty one.
        auto* weapon = dynamic_cast<Weapon*>(inv->ItemAt(slot));
        v->gameObject()->SetActive(weapon != nullptr);
        if (weapon) v->SetData(weapon);
    };
    fill(0, 0);
    fill(1, 1);
    // An inventory with fewer than three slots has nothing for views 2 and 3, so they are hidden
    // without querying it.
    if (inv->SlotCount() < 3) {
        for (int i : {2, 3})
            if (PlayerInventorySlotView* v = ViewAt(i)) v->gameObject()->SetActive(false);
        return;
    }
    fill(2, 2);
    fill(3, 3);
}

void PlayerInventoryView::SelectWeapon(int slotIndex) {
    HumanoidEquipController* equip = _equip.Get();
    // The mark appears only if the controller accepts the switch; a refused tap changes nothing.
    if (equip && equip->SelectWeapon(slotIndex)) SelectNextView(slotIndex);
}

void PlayerInventoryView::SelectView(int slotIndex) {
    for (int i = 0; i < static_cast<int>(SlotsViews.size()); ++i)
        if (PlayerInventorySlotView* v = ViewAt(i)) i == slotIndex ? v->Select() : v->Deselect();
}

void PlayerInventoryView::SelectNextView(int slotIndex) {
    for (int i = 0; i < static_cast<int>(SlotsViews.size()); ++i)
        if (PlayerInventorySlotView* v = ViewAt(i)) i == slotIndex ? v->SelectNext() : v->DeselectNext();
}

void PlayerInventoryView::Update() {
    for (const auto& ref : SlotsViews)
        if (PlayerInventorySlotView* v = ref.Get()) v->UpdateData();
    HumanoidEquipController* equip = _equip.Get();
    CanvasGroup* group = _canvasGroup.Get();
    if (!equip || !group) return;
    // Interactability and the target opacity are touched only when the lock state flips.
    if (equip->CanSwapWeapon != _lastCanSwap) {
        _lastCanSwap = equip->CanSwapWeapon;
        group->interactable = _lastCanSwap;
        _canvasGroupAlphaTarget = _lastCanSwap ? 1.0f : FadeValue;
    }
    // At the default speed of 2, fading from 1 to 0.4 takes 0.3 seconds.
    group->alpha = Mathf::MoveTowards(group->alpha, _canvasGroupAlphaTarget, FadeSpeed * Time::deltaTime());
}
