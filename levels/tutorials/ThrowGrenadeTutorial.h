#pragma once
// The grenade lesson: the grenade slots are shown with a blocker over the rest of the screen and a hint;
// a guide button over the grenade slot takes the grenade in hand and locks swapping for the throw.
#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class Button;
class CanvasFader2;
class Humanoid;

class ThrowGrenadeTutorial : public SceneComponent {
public:
    Ref<Humanoid> Player;
    Ref<SceneObject> GrenadeSlotsRoot;
    Ref<SceneObject> Loker;
    Ref<CanvasFader2> Fader;
    Ref<Button> SlotRepetier;
    SceneEvent<> SelectedEvent;

    void Awake() override;
    void OnEnable() override;
    void OnGrenageSlotClick();

private:
    Routine ShowIE();
};
