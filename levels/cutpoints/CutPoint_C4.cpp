/*
 * Runs the demolition as one coroutine, with animation events calling Take and Place at the right
 * moments of the clip. C4IE calls both again after the End event or its timeout, and their guards
 * make the repeat harmless when the events did come. The rig is then returned, the user walks to
 * the next cover, and the charge blows on his arrival or after HideTimeout. The end marks the
 * objective complete.
 */
#include "levels/cutpoints/CutPoint_C4.h"

#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidWeaponsController.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "combat/props/ExplodingObject.h"
#include "combat/weapons/Weapon.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void CutPoint_С4::OnPlayerEnter() { Play(C4IE()); }

void CutPoint_С4::OnAnimatorEvent(const std::string& key) {
    // End only sets the flag that C4IE waits on; keys not named here are ignored.
    if (key == "End") _c4endAction = true;
    else if (key == "Take") Take();
    else if (key == "Place") Place();
}

void CutPoint_С4::Take() {
    if (_c4object || !C4Template.IsValid()) return;
    Humanoid* user = _user.Get();
    Transform* hand = user && user->WeaponController ? user->WeaponController->WeaponPointLeft.Get() : nullptr;
    SceneObject* charge = Instantiate(C4Template, hand ? hand : transform());
    if (!charge) return;
    charge->transform()->SetLocalPosition({});
    charge->transform()->SetLocalRotation(Quaternion::identity());
    _c4object = charge->GetComponent<ExplodingObject>();
    // Without the component the reference stays null, so Place and C4Explode do nothing while the
    // scene still runs to its end.
    if (!_c4object) {
        Log::Error(gameObject()->name + ": the charge template carries no ExplodingObject", gameObject());
        return;
    }
    _c4object->ExplosionEvent.AddListener(this, [this] { OnExplode(); });
    TakeEvent.Invoke();
}

void CutPoint_С4::Place() {
    if (_placed || !_c4object) return;
    _placed = true;
    // Detached with its world position kept, the charge stays where the hand held it instead of
    // following the player.
    _c4object->transform()->SetParent(nullptr, true);
    PlaceEvent.Invoke();
}

void CutPoint_С4::C4Explode() {
    if (ExplodingObject* charge = _c4object.Get()) charge->Explode();
}

void CutPoint_С4::OnPlayerHide(SceneObject* entered) {
    // Only the scene's own user counts; another character taking that cover does not set off the
    // charge.
    if (_user && entered == _user->gameObject()) _isPlayerHided = true;
}

Routine CutPoint_С4::C4IE() {
    ListenUser([this](const std::string& key) { OnAnimatorEvent(key); });
    TakeControls();
    Holster();
    co_await WaitSwap();
    co_await Wait::Seconds(0.5f);
    TakeRig();
    StartEvent.Invoke();
    // Cleared before the cross-fade, so an End from an earlier clip cannot finish the wait below.
    _c4endAction = false;
    if (_user && _user->Animation && _user->Animation->GetAnimator)
        _user->Animation->GetAnimator->CrossFade("C4Cut", 0.01f, 0);
    co_await WaitEvent(&_c4endAction, "End");
    // Taken as come: the charge is still set where the player stands.
    Take();
    Place();

    if (_c4object)
        if (Transform* blinker = _c4object->transform()->FindDeep("Blinker")) blinker->gameObject()->SetActive(true);
    PlaceEndEvent.Invoke();
    // The combat rig and the weapon come back for the walk; the controls wait for the blast.
    GiveBackRig();
    co_await WaitSwap();

    Shelter* next = NextWaypoint ? NextWaypoint->ChildShelter.Get() : nullptr;
    ListenerToken hideToken = 0;
    // Listening starts and the flag is reset before GoTo, so an arrival on this walk cannot be
    // missed.
    if (next) hideToken = next->EnterEvent.AddListener(this, [this](SceneObject* o) { OnPlayerHide(o); });
    _isPlayerHided = false;
    if (_user && NextWaypoint) _user->GoTo(NextWaypoint.Get());
    const float until = Time::time() + HideTimeout;
    auto hidden = [this, until] { return _isPlayerHided || !NextWaypoint || Time::time() >= until; };
    co_await Wait::Until(hidden);
    if (!_isPlayerHided) Log::Warning(gameObject()->name + ": the player did not reach the next cover; the charge blows anyway", gameObject());
    // `next` is a raw pointer; the waypoint is checked again because it may have gone during the
    // wait.
    if (next && NextWaypoint) next->EnterEvent.RemoveListener(hideToken);

    // With UnlockControlAfterExplode off, the controls return before the blast; otherwise HandBack
    // returns them after it.
    if (!UnlockControlAfterExplode) {
        GiveBackControls();
        StopListeningUser();
    }
    co_await Wait::Seconds(0.5f);
    C4Explode();
    co_await Wait::Seconds(0.5f);
    HandBack();
    // Set before EndEvent, so its handlers already find the objective complete.
    _isComplete = true;
    EndEvent.Invoke();
}
