#pragma once
// Points an aim-point follower at the player's aim point once the player exists. Enemy rigs carry one on
// their look-at point; a brain that picks its own targets switches it off.
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class FollowTarget;

class BotShootTargetSetter : public SceneComponent {
public:
    Ref<FollowTarget> Follower;

    void Start() override;

private:
    Routine SetIE();
};
