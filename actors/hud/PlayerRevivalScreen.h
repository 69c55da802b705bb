#pragma once
// The revival offer: the controls fade in with a countdown; the revive button takes the offer, the cancel
// button or the countdown's end declines it.
#include "platform/core/Scene.h"

class CanvasFader2;
class Humanoid;
class Image;
class PlayerControllsUI;
class PlayerHealth;
class PlayerRevival;
class Text;

class PlayerRevivalScreen : public SceneComponent {
public:
    Ref<PlayerControllsUI> Controlls;
    Ref<PlayerRevival> Flow;
    Ref<CanvasFader2> RevivalControlls;
    Ref<Text> TimerTextView;
    Ref<Image> TimerProgressView;
    // The revive button: shown only when the revival item is owned.
    Ref<SceneObject> ReviveButton;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Revival();
    void CancelRevival();
    float TimeLeft() const { return _timer; }
    bool Ended() const { return _revivalEnd; }

private:
    void End();
    bool _controllsActive = false;
    Ref<Humanoid> _player;
    Ref<PlayerHealth> _playerHealth;
    float _timer = 0;
    float _timeToInput = 0;
    bool _revivalEnd = false;
};
