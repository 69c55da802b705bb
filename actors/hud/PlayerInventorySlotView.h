/*
 * Defines the contract between the weapon bar and its slots: SetData binds a weapon, UpdateData
 * refreshes live values, and the two pairs of select calls drive separate frames. Only the current
 * selection is remembered; the next-slot mark exists solely as frame visibility.
 */
#pragma once
// One slot of the HUD's weapon bar: icon, content opacity, selection frames.
#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

class Weapon;

class PlayerInventorySlotView : public SceneComponent {
public:
    Ref<Image> Icon;
    Ref<CanvasGroup> Content;
    Ref<Image> SelectedFrame;
    Ref<Image> NextSelectedFrame;

    bool IsSelected() const { return _isSelected; }

    virtual void SetData(Weapon* weapon);
    virtual void ClearData();
    virtual void UpdateData() {}
    virtual void SelectNext() { ShowFrame(NextSelectedFrame, true); }
    virtual void DeselectNext() { ShowFrame(NextSelectedFrame, false); }
    virtual void Select();
    virtual void Deselect();

protected:
    static void ShowFrame(const Ref<Image>& frame, bool show);
    void SetIcon(Sprite* sprite);
    void SetContentAlpha(float alpha);

    // Derived views read this on every update, so they must expect null.
    Ref<Weapon> _item;
    bool _isSelected = false;
};
