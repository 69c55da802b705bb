/*
 * Waits frame by frame until a ForBotShootTarget is published, then gives its aim transform to the
 * follower once.
 */
#include "actors/targets/BotShootTargetSetter.h"

#include "actors/cameras/FollowTarget.h"
#include "actors/targets/ForBotShootTarget.h"

void BotShootTargetSetter::Start() { StartRoutine(SetIE()); }

Routine BotShootTargetSetter::SetIE() {
    while (!ForBotShootTarget::Instance()) co_await Wait::NextFrame();
    if (FollowTarget* f = Follower.Get()) f->Target = ForBotShootTarget::Instance()->AimTransform();
}
