/*
 * Lends a scripted scene the controls, the combat rig, the motion and the camera, and gives them
 * back. Awake subscribes to the cover; the first matching character to enter becomes `_user`, and
 * OnPlayerEnter is where a derived scene starts its routine through Play. Each Take method sets a
 * flag that its GiveBack counterpart checks and clears, so HandBack can run at the scene's end, on
 * disable and on destroy without returning anything twice. Waits on animation events and weapon
 * swaps are bounded by EventTimeout.
 */
#include "levels/cutpoints/CutPoint.h"

#include "actors/cameras/GameCamera.h"
#include "actors/player/PlayerControllsUI.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidMotion.h"
#include "characters/Shelter.h"
#include "combat/weapons/Weapon.h"
#include "frame/ui/DialogPopup.h"
#include "levels/GameCanvas.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void CutPoint::Awake() {
    if (Shelter* shelter = GetShelter.Get())
        _shelterToken = shelter->EnterEvent.AddListener(this, [this](SceneObject* entered) { OnShelterEnter(entered); });
    if (auto* canvas = FindObjectOfType<GameCanvas>(true))
        if (canvas->PlayerControlls) _playerControlls = canvas->PlayerControlls->GetComponent<PlayerControllsUI>();
}

void CutPoint::OnShelterEnter(SceneObject* entered) {
    // Once a user is held, further entries are ignored, so coming back to the cover does not
    // restart the scene.
    if (_user || !entered) return;
    auto* humanoid = entered->GetComponent<Humanoid>();
    if (!humanoid || humanoid->ID != ActorName(ActorType)) return;
    _user = humanoid;
    OnPlayerEnter();
}

void CutPoint::OnDisable() {
    // A scene stopped halfway: its routine ends with the object, what it took comes back now.
    if (_playing.IsRunning()) StopRoutine(_playing);
    HandBack();
}

void CutPoint::OnDestroy() {
    HandBack();
    if (Shelter* shelter = GetShelter.Get()) shelter->EnterEvent.RemoveListener(_shelterToken);
}

void CutPoint::Play(Routine routine) {
    // A routine passed in while another runs is dropped, not queued.
    if (_playing.IsRunning()) return;
    _playing = StartRoutine(std::move(routine));
}

void CutPoint::TakeControls() {
    if (PlayerControllsUI* controls = _playerControlls.Get()) {
        controls->Deactivate();
        _heldControls = true;
    }
}

void CutPoint::GiveBackControls() {
    if (!_heldControls) return;
    _heldControls = false;
    if (PlayerControllsUI* controls = _playerControlls.Get()) controls->Activate();
}

void CutPoint::TakeRig() {
    if (Humanoid* user = _user.Get()) {
        user->PrepareToCutscene();
        _heldRig = true;
    }
}

void CutPoint::GiveBackRig() {
    // Motion has its own flag and comes back before the rig check, so a scene that took only the
    // motion gets it returned too.
    GiveBackMotion();
    if (!_heldRig) return;
    _heldRig = false;
    if (Humanoid* user = _user.Get()) {
        if (user->CombatController) user->CombatController->LockAim = false;
        user->RestoreFromCutsceneWithWeapon();
        auto* weapon = dynamic_cast<Weapon*>(_holstered.Get());
        // The put-away weapon is selected again only if the hands are empty, so one picked up
        // during the scene stays in hand.
        if (weapon && user->EquipController && !user->EquipController->SelectedWeapon())
            user->EquipController->SelectWeapon(weapon);
    }
    _holstered = nullptr;
}

void CutPoint::Holster() {
    Humanoid* user = _user.Get();
    if (!user || !user->EquipController) return;
    // With empty hands the earlier remembered weapon is kept, so a second call does not forget it.
    if (Weapon* held = user->EquipController->SelectedWeapon()) _holstered = held;
    user->EquipController->SelectWeapon(static_cast<Weapon*>(nullptr));
}

void CutPoint::TakeMotion() {
    Humanoid* user = _user.Get();
    if (!user || !user->Motion) return;
    user->Motion->Disable();
    _motionOff = true;
}

void CutPoint::GiveBackMotion() {
    if (!_motionOff) return;
    _motionOff = false;
    if (Humanoid* user = _user.Get())
        if (user->Motion) user->Motion->Enable();
}

void CutPoint::TakeCamera() {
    _heldCamera = true;
    // The camera is looked up here and again at the hand-back instead of being stored, so no
    // pointer to it has to survive the scene.
    if (auto* camera = FindObjectOfType<GameCamera>())
        if (SceneObject* shaker = camera->StepShaker.Get()) shaker->SetActive(false);
}

void CutPoint::GiveBackCamera() {
    if (!_heldCamera) return;
    _heldCamera = false;
    if (auto* camera = FindObjectOfType<GameCamera>()) {
        camera->SetTargetPlayer();
        if (SceneObject* shaker = camera->StepShaker.Get()) shaker->SetActive(true);
    }
}

// Listening ends first, so no animation event reaches the scene's handler while things are being
// restored; the controls come last, once the rig and camera are back.
void CutPoint::HandBack() {
    StopListeningUser();
    GiveBackRig();
    GiveBackCamera();
    GiveBackControls();
}

// Holds one subscription at a time. If the user has no events listener nothing is subscribed, and
// a later WaitEvent runs to its timeout.
void CutPoint::ListenUser(std::function<void(const std::string&)> handler) {
    StopListeningUser();
    Humanoid* user = _user.Get();
    AnimatorEventsListener* listener = user && user->Animation ? user->Animation->EventsListener() : nullptr;
    if (!listener) return;
    _userListenerOwner = listener;
    _userToken = listener->Event.AddListener(this, std::move(handler));
}

void CutPoint::StopListeningUser() {
    if (auto* listener = dynamic_cast<AnimatorEventsListener*>(_userListenerOwner.Get())) listener->Event.RemoveListener(_userToken);
    _userListenerOwner = nullptr;
    _userToken = 0;
}

void CutPoint::UserCrossFade(const std::string& state, float seconds, int layer) {
    Humanoid* user = _user.Get();
    Animator* animator = user && user->Animation ? user->Animation->GetAnimator.Get() : nullptr;
    if (animator) animator->CrossFadeInFixedTime(state, seconds, layer);
}

// `arrived` is read on each check, so it must outlive the wait; a member of the scene does. `name`
// is taken by value because the coroutine outlives the call. On a timeout the flag stays false,
// and the caller must do whatever the event would have done.
Routine CutPoint::WaitEvent(const bool* arrived, std::string name) {
    const float until = Time::time() + EventTimeout;
    auto done = [arrived, until] { return *arrived || Time::time() >= until; };
    co_await Wait::Until(done);
    if (!*arrived)
        Log::Warning(fmt::format("{0}: the animation event \"{1}\" did not come in {2} s; going on", gameObject()->name, name,
                                 EventTimeout),
                     gameObject());
}

Routine CutPoint::WaitSwap() {
    const float until = Time::time() + EventTimeout;
    Ref<Humanoid> user = _user;
    auto done = [user, until] {
        // A user or equip controller that is gone ends the wait at once; a timeout ends it without
        // a warning.
        return !user || !user->EquipController || !user->EquipController->SwapAction || Time::time() >= until;
    };
    co_await Wait::Until(done);
}

DialogPopup* CutPoint::ShowOffer(const ObjectTemplate* dialog, const char* what, std::function<void(int)> onResult) {
    DialogPopup* popup = nullptr;
    if (!DialogPopup::TryBuild(dialog, popup) || !popup) {
        Log::Warning(gameObject()->name + ": the " + what + " offer could not be shown; taken as declined", gameObject());
        return nullptr;
    }
    // The listener is added before Show, so no answer can come ahead of it. When null is returned
    // above, `onResult` is never called: the caller must treat null as the refusal.
    popup->ResultEvent.AddListener(this, std::move(onResult));
    popup->Show();
    return popup;
}
