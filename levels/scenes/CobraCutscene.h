#pragma once
// A snake crawls to a point, the camera shows it rearing up, then the camera goes back to the player and
// the snake crawls on. The controls are off meanwhile and come back on every way out.
#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class CobraController;
class GameCanvas;
class Humanoid;
class PlayerControllsUI;

class CobraCutscene : public SceneComponent {
public:
    // The crawl to the first point gives up after this long (the snake may be shot on the way).
    static constexpr float CrawlTimeout = 15;

    Ref<Humanoid> Player;
    Ref<CobraController> Cobra;
    bool CobraIsDestination = false;
    Ref<Transform> CobraPoint1, CobraPoint2, CameraPoint;
    SceneEvent<> EndEvent;
    Ref<GameCanvas> _gameCanvas;
    Ref<PlayerControllsUI> _playerControlls;

    void Awake() override;
    void OnDisable() override;
    void Play();
    void OnCobraIsDestination() { CobraIsDestination = true; }
    bool IsPlaying() const { return _cor.IsRunning(); }
    bool HoldsControls() const { return _heldControls; }

private:
    Routine CobraIE();
    void HandBack();
    RoutineHandle _cor;
    bool _heldControls = false;
    Ref<Transform> _lastTarget;
    ListenerToken _destinationToken = 0;
};
