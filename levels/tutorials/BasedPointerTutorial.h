#pragma once
// A clickable pointer laid over the control the player must press: it follows the control's place and size
// each frame. Pointer-driven menu steps derive from it: select a pointer, target a control, give the
// pointer one click listener that performs the control's own action and moves on.
#include <functional>

#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

class BasedPointerTutorial : public SceneComponent {
public:
    // Clearing the target hides the selected pointer (steps that keep it shown switch this off).
    bool HidePointerWithoutTarget = true;

    void SelectPointer(Button* pointer);
    void SetPointerTarget(RectTransform* target);
    void PlacePointer(RectTransform* target);

    Button* SelectedPointer() const { return _selectedPointer.Get(); }
    RectTransform* PointerTarget() const { return _pointerTarget.Get(); }

    void Update() override;

    // Gives `cover` the place and size of `target` (through world corners: another canvas or scale is fine).
    static void Cover(RectTransform* cover, RectTransform* target);
    // The pointer's one click listener: whatever it had is dropped.
    static void OnlyListener(Button* pointer, SceneComponent* owner, std::function<void()> action);

protected:
    Ref<Button> _selectedPointer;
    Ref<RectTransform> _pointerTarget;
};
