#pragma once
// A timing mini-game: a marker pulses; the player tries (a control bound to Try) and succeeds when the
// marker value is at or above the threshold. Every try fires the player's weapon. A limited number of
// attempts; a won game is over (no attempt follows a win, so no loss can follow it).
#include "platform/core/Events.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/ui/Ui.h"

class Humanoid;

class TimingShotGame : public SceneComponent {
public:
    int Attempts = 3;
    float WinThreshold = 0.8f;
    Ref<Image> Visualizer;
    float VisualizeSpeed = 1;
    Color DefaultColor = Color(1, 1, 1, 1), BadColor = Color(1, 0.2f, 0.2f, 1), GoodColor = Color(0.2f, 1, 0.3f, 1);
    Vector3 BadSize{0.4f, 0.4f, 1}, GoodSize{1, 1, 1};
    Curve SizeCurve = Curve::Linear(0, 0, 1, 1);
    Ref<Humanoid> Player;
    SceneEvent<> AttemptStartEvent;
    SceneEvent<bool> TryEvent;
    SceneEvent<> LoseEvent, WinEvent;
    float _lerpValue = 0;
    bool _isTried = false, _isActive = false;
    int _currentAttempts = 0;

    void Start() override;
    void Try();
    bool IsWon() const { return _won; }
    bool IsOver() const { return _over; }

private:
    Routine GameIE();
    Routine Shoot();
    bool _won = false, _over = false;
};
