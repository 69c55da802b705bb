/*
 * Parks a soldier in a named animation and later returns him to his brain. Awake cancels the bot's
 * own start, Start enters the idle a frame later, and ToNormalState undoes it, called by the
 * player's shot or from outside. _isIdle makes a repeated call to either switch do nothing.
 */
#include "actors/enemies/BotStartIdle.h"

#include "actors/player/PlayerHumanoid.h"
#include "actors/enemies/SimpleBot.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidWeaponsController.h"
#include "platform/animation/Animation.h"
#include "platform/core/Routine.h"

namespace {
Animator* AnimatorOf(SimpleBot* bot) {
    Humanoid* hub = bot ? bot->Controlled.Get() : nullptr;
    return hub && hub->Animation ? hub->Animation->GetAnimator.Get() : nullptr;
}
}  // namespace

const char* BotStartIdle::ToString(StartIdleNames name) {
    switch (name) {
        case StartIdleNames::IdleSit_1: return "IdleSit_1";
        case StartIdleNames::IdleStay_1: return "IdleStay_1";
        case StartIdleNames::IdleStay_Talk: return "IdleStay_Talk";
        case StartIdleNames::IdleStay_Listen: return "IdleStay_Listen";
        default: return "None";
    }
}

void BotStartIdle::Awake() {
    // With no idle name the bot keeps its own start.
    if (!canActive()) return;
    _player = FindObjectOfType<PlayerHumanoid>();
    _bot = GetComponent<SimpleBot>();
    // ToNormalState calls Play itself, so the brain must not start earlier.
    if (_bot) _bot->PlayOnStart = false;
}

void BotStartIdle::Start() {
    if (canActive()) StartRoutine(StartIE());
}

Routine BotStartIdle::StartIE() {
    // Lets the frame of the Start calls pass before the rig is taken over.
    co_await Wait::NextFrame();
    ToIdleState();
}

void BotStartIdle::ToIdleState() {
    if (_isIdle) return;
    SimpleBot* bot = _bot.Get();
    Humanoid* hub = bot ? bot->Controlled.Get() : nullptr;
    if (hub) hub->PrepareToCutscene();
    if (Animator* a = AnimatorOf(bot)) a->Play(IdleName, 0, 0);
    PlayerHumanoid* player = _player.Get();
    Humanoid* playerHub = player ? player->Controlled.Get() : nullptr;
    if (DetectPlayerShooting && playerHub && playerHub->WeaponController) {
        // Drops an earlier subscription first, so one shot is not heard twice. The controller is
        // remembered with its token because the listener has to be removed from that same
        // controller.
        Unsubscribe();
        _subscribedTo = playerHub->WeaponController;
        _shootToken = _subscribedTo->ShootEvent.AddListener(this, [this] { ToNormalState(); });
    }
    // Set before the event, so a listener may call ToNormalState at once.
    _isIdle = true;
    EnterEvent.Invoke();
}

void BotStartIdle::ToNormalState() {
    if (!_isIdle) return;
    SimpleBot* bot = _bot.Get();
    Humanoid* hub = bot ? bot->Controlled.Get() : nullptr;
    if (hub && hub->EquipController) hub->EquipController->SetEnabled(true);
    if (Animator* a = AnimatorOf(bot)) a->CrossFadeInFixedTime("Idle", 0.2f, 0);
    if (hub) hub->RestoreFromCutsceneWithWeapon();
    // The brain starts only after the rig and weapon have been given back.
    if (bot) bot->Play();
    // When a shot woke the bot, this removes the listener from within its own call.
    Unsubscribe();
    _isIdle = false;
    EndEvent.Invoke();
}

void BotStartIdle::Unsubscribe() {
    // A token of 0 means no subscription, so this can be called at any time, including on
    // destruction.
    if (_subscribedTo && _shootToken) _subscribedTo->ShootEvent.RemoveListener(_shootToken);
    _subscribedTo = nullptr;
    _shootToken = 0;
}

void BotStartIdle::OnDestroy() { Unsubscribe(); }
