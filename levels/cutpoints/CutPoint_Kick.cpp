/*
 * Plays a one-second kick as a routine. The listener is attached before the animation starts, and
 * its "Action" key counts only while _listening is true. Controls are taken and given back only
 * for a Player actor, so other users run the same scene without that step.
 */
#include "levels/cutpoints/CutPoint_Kick.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "platform/animation/CameraShake.h"

void CutPoint_Kick::OnPlayerEnter() { Play(KickIE()); }

void CutPoint_Kick::OnAnimatorEvent(const std::string& key) {
    // Heard only during the kick's second; a late "Action" changes nothing.
    if (!_listening || key != "Action") return;
    if (CameraShaker* shaker = CameraShaker::Instance.Get()) shaker->Shake(CameraShakePresets::Bounce3D(0.8f, 10, 2));
    KickEvent.Invoke();
}

Routine CutPoint_Kick::KickIE() {
    // Read once, so taking and giving back the controls stay paired even if ActorType changes
    // during the wait.
    const bool player = ActorType == ActorTypes::Player;
    _listening = true;
    ListenUser([this](const std::string& key) { OnAnimatorEvent(key); });
    if (player) TakeControls();
    TakeRig();
    UserCrossFade("KickCut", 0.2f, 0);
    co_await Wait::Seconds(1);
    _listening = false;
    if (Humanoid* user = _user.Get())
        if (user->CombatController) user->CombatController->ExitShelter();
    GiveBackRig();
    UserCrossFade("Idle", 0.2f, 0);
    if (player) GiveBackControls();
    StopListeningUser();
    EndEvent.Invoke();
}
