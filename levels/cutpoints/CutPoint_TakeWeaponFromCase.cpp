/*
 * Moves the user to this object, exchanges his weapon for the one in the case and moves him back.
 * TakeIE runs the steps in order and waits for flags that OnAnimatorEvent sets from animation
 * keys: _dropped, then _isTaken, then _endAction. The exchange itself is done in the key handler,
 * so it falls on the matching moment of the animation. _end is set before HandBack and EndEvent,
 * so listeners already find the objective complete.
 */
#include "levels/cutpoints/CutPoint_TakeWeaponFromCase.h"

#include "actors/cameras/MainCamera.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "characters/Inventory.h"
#include "characters/Shelter.h"
#include "combat/weapons/Weapon.h"
#include "platform/animation/Animation.h"
#include "platform/core/Time.h"

void CutPoint_TakeWeaponFromCase::Start() {
    // The player passes this spot without taking cover.
    if (Shelter* shelter = GetShelter.Get()) shelter->Type = Shelter::ShelterType::Empty;
}

void CutPoint_TakeWeaponFromCase::OnPlayerEnter() { Play(TakeIE()); }

void CutPoint_TakeWeaponFromCase::OnAnimatorEvent(const std::string& key) {
    Humanoid* user = _user.Get();
    HumanoidEquipController* equip = user ? user->EquipController.Get() : nullptr;
    if (key == "Take") {
        // A repeated "Take" is ignored, so TakeIE can supply the key itself when its wait ends
        // without one.
        if (_isTaken) return;
        Weapon* weapon = WeaponInCase.Get();
        if (equip && weapon) {
            if (equip->Inventory) equip->Inventory->SetToSlot(GetTargetSlotIndex(), weapon, false);
            equip->ForceSelectWeapon(weapon);
        }
        if (user) user->PrepareToCutscene();
        _isTaken = true;
        MainCamera::SetTarget(StartCameraPoint.Get(), 0, 1);
        TakeEvent.Invoke();
    } else if (key == "End") {
        _endAction = true;
    } else if (key == "Drop") {
        if (_dropped) return;
        if (equip) equip->DropSelected({}, {});
        _dropped = true;
    }
}

Routine CutPoint_TakeWeaponFromCase::Slide(Vector3 from, bool in) {
    float t = in ? 0.0f : 1.0f;
    // t is 0 at from and 1 at this object, so the way back is the same line with t falling from 1.
    const Vector3 to = transform()->position();
    while (in ? t < 1 : t > 0) {
        // At speed 4 and 0.1-second frames t goes 0.4, 0.8, 1. The slide takes about a quarter of
        // a second whatever the distance, and the clamp makes it end exactly on its end point.
        t = in ? std::min(1.0f, t + Time::deltaTime() * _playerPositionTransitSpeed)
               : std::max(0.0f, t - Time::deltaTime() * _playerPositionTransitSpeed);
        if (Humanoid* user = _user.Get()) user->transform()->SetPosition(Vector3::Lerp(from, to, t));
        co_await Wait::NextFrame();
    }
}

Routine CutPoint_TakeWeaponFromCase::TakeIE() {
    ListenUser([this](const std::string& key) { OnAnimatorEvent(key); });
    TakeCamera();
    MainCamera::SetTarget(StartCameraPoint.Get(), 0, 1);
    TakeControls();
    if (Humanoid* user = _user.Get())
        if (HumanoidEquipController* equip = user->EquipController.Get()) {
            // The slot's present weapon is brought to hand so that the later "Drop" key drops that
            // one; an item that is not a Weapon becomes null here.
            Weapon* inSlot = equip->Inventory ? dynamic_cast<Weapon*>(equip->Inventory->ItemAt(GetTargetSlotIndex())) : nullptr;
            equip->SelectWeapon(inSlot);
        }
    TakeMotion();
    // Kept from before the first slide, because the second one returns him to this spot.
    const Vector3 from = _user ? _user->transform()->position() : transform()->position();
    co_await Slide(from, true);

    co_await WaitSwap();
    TakeRig();
    UserCrossFade("DropWeapon", 0.4f);
    co_await WaitEvent(&_dropped, "Drop");
    UserCrossFade("TakeWeaponFromCase", 0.4f);
    if (Animator* box = Case.Get()) box->CrossFadeInFixedTime("Open", 0.4f);
    MainCamera::SetTarget(OpenCameraPoint.Get(), 0, 1);
    co_await WaitEvent(&_isTaken, "Take");
    if (!_isTaken) OnAnimatorEvent("Take");
    co_await WaitEvent(&_endAction, "End");

    co_await Slide(from, false);
    GiveBackRig();
    GiveBackCamera();
    co_await Wait::Seconds(0.2f);
    _end = true;
    HandBack();
    EndEvent.Invoke();
}
