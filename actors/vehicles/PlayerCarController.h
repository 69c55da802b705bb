#pragma once
// Seats the player's soldier in the pickup truck for a scripted ride and takes him out again: getting in is
// instant (seated, camera to the car's camera point), getting out is an animation moved by its root motion,
// with the door opening on an animation event, then settling onto the navigation mesh and giving the
// controls back. The scene calls Enter and Exit.
#include <string>

#include "platform/animation/Spline.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class Transport_Pickup;
class PlayerHumanoid;
class PlayerControllsUI;
class MotionDeltaHook;

class PlayerCarController : public SceneComponent {
public:
    Ref<Transport_Pickup> Car;
    Ref<PlayerHumanoid> Player;
    Ref<BezierSpline> Path;
    SceneEvent<> EnterEvent;
    SceneEvent<> OpenDoorEvent;
    SceneEvent<> EndEvent;
    // An animation event that never comes does not keep the player in the car for good.
    float AnimationEventTimeout = 10;

    bool IsEntered() const { return _isEntered; }
    bool IsExiting() const { return _exitAction; }

    void Awake() override;
    void OnDisable() override;

    void Enter();
    void Exit();
    void OnPlayerAnimationEvent(const std::string& key);
    void OnMotionDeltaEvent(Vector3 deltaPosition, Quaternion deltaRotation);

private:
    Routine ExitIE();
    void ListenAnimation(bool on);
    void ListenMotion(bool on);
    void GiveBack();

    bool _isEntered = false;
    bool _exitTrigger = false;
    bool _exitAction = false;
    Ref<PlayerControllsUI> _playerControllsUI;
    ListenerToken _animationToken = 0;
    ListenerToken _motionToken = 0;
    Ref<MotionDeltaHook> _hook;
};
