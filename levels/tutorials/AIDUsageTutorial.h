#pragma once
// The aid-kit lesson: the player is hurt, given a kit if he has none, and shown the aid-kit control; it
// ends on the next change of his health (the kit's heal, or any other). The controls are on screen while
// the lesson waits for the press, so the control it points at can be pressed.
#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class GameCanvas;
class Image;
class ItemDataSO;
class PlayerControllsUI;

class AIDUsageTutorial : public SceneComponent {
public:
    // The level's canvas: the player and the controls.
    Ref<GameCanvas> Canvas;
    Ref<Image> AIDPointer;
    // The aid kit's item key (its ItemDataSO's Key).
    std::string AIDItem = "UsageItem_AIDKit";
    SceneEvent<> NeedDamageEvent;
    // Raised when the lesson is over (the step that holds it completes here).
    SceneEvent<> EndEvent;
    Ref<PlayerControllsUI> _playerControlls;
    bool _waitUsage = false;

    void Start() override;
    void OnDisable() override;
    void OnPlayerHealthChanged(float value) { _waitUsage = false; }
    bool IsDone() const { return _done; }

private:
    Routine LessonIE();
    void PlacePointer();
    bool _controlsHeld = false;
    bool _done = false;
    ListenerToken _healthToken = 0;
    Ref<SceneComponent> _health;
};
