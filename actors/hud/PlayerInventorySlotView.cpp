/*
 * Supplies the shared drawing steps that the derived slot views build their own SetData and
 * ClearData from. Each step tolerates an unassigned widget.
 */
#include "actors/hud/PlayerInventorySlotView.h"

#include "combat/weapons/Weapon.h"

void PlayerInventorySlotView::ShowFrame(const Ref<Image>& frame, bool show) {
    if (Image* f = frame.Get()) f->gameObject()->SetActive(show);
}

void PlayerInventorySlotView::SetIcon(Sprite* sprite) {
    if (Image* icon = Icon.Get()) {
        icon->sprite = sprite;
        // The image is enabled only while it has a sprite, so passing null hides the icon.
        icon->SetEnabled(sprite != nullptr);
    }
}

void PlayerInventorySlotView::SetContentAlpha(float alpha) {
    if (CanvasGroup* c = Content.Get()) c->alpha = alpha;
}

void PlayerInventorySlotView::SetData(Weapon* weapon) {
    _item = weapon;
    SetIcon(nullptr);
    SetContentAlpha(1);
}

// Only the visuals are cleared; the item reference and the selection flag stay.
void PlayerInventorySlotView::ClearData() {
    SetIcon(nullptr);
    SetContentAlpha(0);
}

void PlayerInventorySlotView::Select() {
    ShowFrame(SelectedFrame, true);
    _isSelected = true;
}

void PlayerInventorySlotView::Deselect() {
    ShowFrame(SelectedFrame, false);
    _isSelected = false;
}
