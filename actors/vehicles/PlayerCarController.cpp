/*
 * Takes the player into a car and out again, holding him in a cutscene state between the two.
 * Enter seats him at once, while Exit runs ExitIE over many frames, paced by events from the exit
 * animation. _isEntered covers the whole stay and _exitAction just the way out; together they
 * reject calls made at the wrong time. If the component is disabled during the exit, GiveBack
 * finishes the job immediately.
 */
#include "actors/vehicles/PlayerCarController.h"

#include "actors/cameras/GameCamera.h"
#include "actors/cameras/MainCamera.h"
#include "actors/player/PlayerControllsUI.h"
#include "actors/player/PlayerHumanoid.h"
#include "actors/vehicles/MotionDeltaHook.h"
#include "actors/vehicles/Transport_Pickup.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidMotion.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/navigation/Navigation.h"

namespace {
Humanoid* Rig(PlayerHumanoid* p) { return p ? p->Controlled.Get() : nullptr; }
Animator* AnimatorOf(Humanoid* h) { return h && h->Animation ? h->Animation->GetAnimator.Get() : nullptr; }
}  // namespace

void PlayerCarController::Awake() {
    if (auto* controls = FindObjectOfType<PlayerControllsUI>(true)) _playerControllsUI = controls;
}

void PlayerCarController::OnDisable() {
    // Switched off on the way out: the player is not left stuck in the car's scripted state.
    if (_exitAction) {
        // The routine is stopped first, so it cannot go on moving a player who has been given
        // back.
        StopAllRoutines();
        GiveBack();
    }
    _exitAction = false;
}

void PlayerCarController::ListenAnimation(bool on) {
    Humanoid* hub = Rig(Player.Get());
    AnimatorEventsListener* events = hub && hub->Animation ? hub->Animation->EventsListener() : nullptr;
    if (!events) return;
    // The old listener goes before a new one is added, so repeated calls leave one at most. A
    // token of 0 means none.
    if (_animationToken) events->Event.RemoveListener(_animationToken);
    _animationToken = 0;
    if (on) _animationToken = events->Event.AddListener(this, [this](std::string key) { OnPlayerAnimationEvent(key); });
}

void PlayerCarController::ListenMotion(bool on) {
    // Removal uses the stored hook, which is the one listened to, even if the player's animator
    // has changed since.
    if (MotionDeltaHook* hook = _hook.Get()) {
        if (_motionToken) hook->MoveEvent.RemoveListener(_motionToken);
        _motionToken = 0;
    }
    if (!on) return;
    Animator* a = AnimatorOf(Rig(Player.Get()));
    _hook = a ? a->gameObject()->GetComponent<MotionDeltaHook>() : nullptr;
    if (MotionDeltaHook* hook = _hook.Get())
        _motionToken = hook->MoveEvent.AddListener(this, [this](Vector3 d, Quaternion r) { OnMotionDeltaEvent(d, r); });
}

void PlayerCarController::Enter() {
    // Ignored on the way out, and when already seated (a second seating would double the listeners).
    if (_exitAction || _isEntered) return;
    Transport_Pickup* car = Car.Get();
    Humanoid* hub = Rig(Player.Get());
    if (!car || !hub) return;
    if (PlayerControllsUI* controls = _playerControllsUI.Get()) controls->Deactivate();
    if (hub->EquipController) hub->EquipController->ForceHideWeapon(false);
    hub->PrepareToCutscene();
    if (hub->Motion) hub->Motion->Disable();
    if (Animator* a = AnimatorOf(hub)) a->CrossFadeInFixedTime("Car_Sit", 0.1f);
    // Without a seat the player is still entered, just not attached to the car.
    if (!car->SitPositions.empty() && car->SitPositions[0]) {
        hub->transform()->SetParent(car->SitPositions[0].Get(), false);
        hub->transform()->SetLocalPosition({});
        hub->transform()->SetLocalRotation(Quaternion::identity());
    }
    ListenAnimation(true);
    if (car->CameraPoint) MainCamera::SetTarget(car->CameraPoint.Get(), 0, 0);
    // Set before the door and the event, so a listener of EnterEvent can already call Exit.
    _isEntered = true;
    car->DoorClose();
    EnterEvent.Invoke();
}

void PlayerCarController::Exit() {
    if (!_isEntered || _exitAction) return;
    StartRoutine(ExitIE());
}

void PlayerCarController::OnPlayerAnimationEvent(const std::string& key) {
    if (key == "OpenDoor") {
        if (Transport_Pickup* car = Car.Get()) car->DoorOpen();
        OpenDoorEvent.Invoke();
    } else if (key == "OutEnd") {
        ListenAnimation(false);
        // Only a flag is raised here; ExitIE polls it each frame and carries on from there.
        _exitTrigger = true;
    }
}

void PlayerCarController::OnMotionDeltaEvent(Vector3 deltaPosition, Quaternion) {
    // Root motion moves the player by hand during the exit, as his own motion is disabled. The
    // rotation is ignored.
    if (Humanoid* hub = Rig(Player.Get())) hub->transform()->SetPosition(hub->transform()->position() + deltaPosition);
}

Routine PlayerCarController::ExitIE() {
    _exitAction = true;
    ListenMotion(true);
    // Cleared before the animation starts, or a trigger left from an earlier exit would end the
    // wait at once.
    _exitTrigger = false;
    if (Animator* a = AnimatorOf(Rig(Player.Get()))) a->CrossFadeInFixedTime("Car_Out", 0.1f);
    float waited = 0;
    while (!_exitTrigger) {
        // An animation that never sends its event must not trap the player in the car.
        if (waited >= AnimationEventTimeout) {
            Log::Warning("Car exit: no OutEnd event, getting out anyway", gameObject());
            ListenAnimation(false);
            break;
        }
        waited += Time::deltaTime();
        co_await Wait::NextFrame();
    }
    // The player is looked up again after waiting, because he may be gone by now.
    Humanoid* hub = Rig(Player.Get());
    if (Animator* a = AnimatorOf(hub)) a->CrossFadeInFixedTime("Idle", 0.4f);
    if (hub) {
        hub->RestoreFromCutscene();
        if (hub->EquipController) hub->EquipController->SelectWeapon(0);
        NavHit near;
        // With no navigation mesh within 2 units, he stays where the animation left him.
        if (NavMesh::SamplePosition(hub->transform()->position(), near, 2)) {
            const Vector3 settle = near.position - Vector3{0, 0.05f, 0};
            while (hub && (hub->transform()->position() - settle).magnitude() > 0.00001f) {
                // He slides at 0.25 units a second, so a gap of half a unit takes two seconds.
                // MoveTowards lands exactly on the goal, which is why so small a tolerance can end
                // the loop.
                hub->transform()->SetPosition(Vector3::MoveTowards(hub->transform()->position(), settle, 0.25f * Time::deltaTime()));
                co_await Wait::NextFrame();
                hub = Rig(Player.Get());
            }
        }
    }
    ListenMotion(false);
    hub = Rig(Player.Get());
    if (hub) {
        // He stays attached to the car until he has settled, and only then gets his own motion
        // back.
        hub->transform()->SetParent(nullptr, true);
        if (hub->Motion) hub->Motion->Enable();
        // Lets the weapon change begun by SelectWeapon finish before the controls return; a
        // vanished player ends the wait too.
        co_await Wait::Until([this] {
            Humanoid* h = Rig(Player.Get());
            return !h || !h->EquipController || !h->EquipController->SwapAction;
        });
    }
    // Both flags fall before EndEvent, so a listener may call Enter again straight away.
    _exitAction = false;
    _isEntered = false;
    if (auto* cam = MainCamera::Instance.Get())
        if (auto* game = cam->gameObject()->GetComponent<GameCamera>()) game->SetTargetPlayer();
    if (PlayerControllsUI* controls = _playerControllsUI.Get()) controls->Activate();
    EndEvent.Invoke();
}

// The short form of ExitIE's ending: no settling, no weapon selection and no EndEvent, since
// nothing here can wait for later frames.
void PlayerCarController::GiveBack() {
    ListenAnimation(false);
    ListenMotion(false);
    Humanoid* hub = Rig(Player.Get());
    if (hub) {
        hub->transform()->SetParent(nullptr, true);
        hub->RestoreFromCutscene();
        if (hub->Motion) hub->Motion->Enable();
    }
    _isEntered = false;
    if (auto* cam = MainCamera::Instance.Get())
        if (auto* game = cam->gameObject()->GetComponent<GameCamera>()) game->SetTargetPlayer();
    if (PlayerControllsUI* controls = _playerControllsUI.Get()) controls->Activate();
}
