/*
 * Runs a kill scene around the shared flag _killEnd: the bot's animation listener calls
 * OnBotAnimationEvent, which sets the flag and kills the bot, while KillIE waits on it. With no
 * bot, a dead one or one without a controlled humanoid, the middle part is skipped and the routine
 * goes on to the hand-back and EndEvent.
 */
#include "levels/cutpoints/CutPoint_KillByHand.h"

#include "actors/enemies/SimpleBot.h"
#include "actors/player/PlayerControllsUI.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidEquipController.h"
#include "platform/animation/Animation.h"

void CutPoint_KillByHand::OnPlayerEnter() { Play(KillIE()); }

void CutPoint_KillByHand::OnBotAnimationEvent(const std::string& key) {
    // The flag lets the kill happen once, whether the key comes from the animation, comes twice or
    // is supplied by KillIE after its wait.
    if (key != "KillEnd" || _killEnd) return;
    _killEnd = true;
    if (SimpleBot* bot = Bot.Get()) bot->ForceKill();
}

Routine CutPoint_KillByHand::KillIE() {
    TakeControls();
    SimpleBot* bot = Bot.Get();
    Humanoid* victim = bot ? bot->Controlled.Get() : nullptr;
    if (bot && bot->IsAlive() && victim) {
        if (bot->SelfTarget) bot->SelfTarget->DisableTarget();
        if (victim->Animation)
            if (AnimatorEventsListener* listener = victim->Animation->EventsListener()) {
                // Remembered so that the token is later removed from the same listener, if that
                // still exists after the waits.
                _botListener = listener;
                _botToken = listener->Event.AddListener(this, [this](const std::string& key) { OnBotAnimationEvent(key); });
            }
        TakeRig();
        UserCrossFade("KillByHand", 0.2f);
        if (victim->Animation && victim->Animation->GetAnimator) victim->Animation->GetAnimator->CrossFadeInFixedTime("DeadFromHand", 0.2f);
        co_await Wait::Seconds(0.5f);
        // Bot is read again through its Ref instead of the local pointers, since the soldier may
        // be gone after the half second.
        if (Bot && Bot->Controlled && Bot->Controlled->EquipController) Bot->Controlled->EquipController->DropSelected({}, {});
        co_await WaitEvent(&_killEnd, "KillEnd");
        // Taken as come: the soldier dies now all the same.
        if (!_killEnd) OnBotAnimationEvent("KillEnd");
        if (auto* listener = dynamic_cast<AnimatorEventsListener*>(_botListener.Get())) listener->Event.RemoveListener(_botToken);
    }
    if (PlayerControllsUI* controls = _playerControlls.Get()) controls->ResetCrosshairToCenter();
    GiveBackRig();
    UserCrossFade("Idle", 0.4f);
    GiveBackControls();
    EndEvent.Invoke();
}
