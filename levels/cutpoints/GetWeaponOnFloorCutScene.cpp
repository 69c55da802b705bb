/*
 * Replaces the weapon of one inventory slot with one from the floor, in step with an animation.
 * PickupIE prepares the user and waits for the "End" key, while OnAnimatorEvent does the drop and
 * the take when their keys arrive. MoveWeaponToDropPoint runs a separate routine that PickupIE
 * neither starts nor waits for.
 */
#include "levels/cutpoints/GetWeaponOnFloorCutScene.h"

#include "actors/player/PlayerControllsUI.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/Inventory.h"
#include "characters/WayPoint.h"
#include "combat/weapons/Weapon.h"
#include "levels/GameCanvas.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

void GetWeaponOnFloorCutScene::OnPlayerEnter() { Play(PickupIE()); }

void GetWeaponOnFloorCutScene::OnAnimatorEvent(const std::string& key) {
    Humanoid* user = _user.Get();
    HumanoidEquipController* equip = user ? user->EquipController.Get() : nullptr;
    if (key == "Drop") {
        if (!equip) return;
        const Vector3 spin(static_cast<float>(Random::Range(-90, 90)), static_cast<float>(Random::Range(-90, 90)),
                           static_cast<float>(Random::Range(-90, 90)));
        equip->DropFromSlot(TargetSlot, {}, spin);
    } else if (key == "Take") {
        // Done once, so PickupIE can call this after its wait without repeating a take the
        // animation already made.
        if (_taken) return;
        _taken = true;
        Weapon* weapon = TargetWeapon.Get();
        if (equip && weapon) {
            equip->ForceSelectWeapon(weapon);
            if (equip->Inventory) equip->Inventory->SetToSlot(TargetSlot, weapon, false);
        }
        if (user) user->PrepareToCutscene();
    } else if (key == "End") {
        _end = true;
    }
}

void GetWeaponOnFloorCutScene::MoveWeaponToDropPoint() { StartRoutine(MoveIE()); }

Routine GetWeaponOnFloorCutScene::MoveIE() {
    if (!TargetWeapon || !TargetWeaponDropPoint) co_return;
    Transform* weapon = TargetWeapon->transform();
    // Detached first, so a moving parent does not carry the weapon during its flight.
    weapon->SetParent(nullptr, true);
    float t = 0;
    while (t < 1 && TargetWeapon && TargetWeaponDropPoint) {
        t = std::min(1.0f, t + Time::deltaTime() * 2);
        // Each step blends from the current pose, not the first one, so the weapon gathers pace:
        // with 0.1-second frames and a still drop point, t is 0.2 and then 0.4, leaving 0.8 and
        // then 0.48 of the distance. At t = 1 it lands exactly on the point.
        weapon->SetPosition(Vector3::Lerp(weapon->position(), TargetWeaponDropPoint->position(), t));
        weapon->SetRotation(Quaternion::Lerp(weapon->rotation(), TargetWeaponDropPoint->rotation(), t));
        co_await Wait::NextFrame();
    }
}

Routine GetWeaponOnFloorCutScene::PickupIE() {
    if (Humanoid* user = _user.Get())
        if (user->CombatController) user->CombatController->LockAim = true;
    ListenUser([this](const std::string& key) { OnAnimatorEvent(key); });
    if (auto* canvas = FindObjectOfType<GameCanvas>(true))
        if (canvas->PlayerControlls) _playerControlls = canvas->PlayerControlls->GetComponent<PlayerControllsUI>();
    TakeControls();
    StartEvent.Invoke();
    if (Humanoid* user = _user.Get())
        if (HumanoidEquipController* equip = user->EquipController.Get())
            if (equip->Inventory && equip->Inventory->IsSlotContainsItem(TargetSlot)) {
                // The weapon to be dropped is brought to hand first; an empty slot skips both this
                // and the wait.
                equip->SelectWeapon(TargetSlot);
                co_await WaitSwap();
            }
    TakeRig();
    // Cleared after the swap, so an "End" key heard during it does not finish the pickup early.
    _end = false;
    UserCrossFade("PickupFloor", 0.4f);
    co_await WaitEvent(&_end, "End");
    if (!_taken) OnAnimatorEvent("Take");
    UserCrossFade("Idle", 0.4f);
    // As long as the fade to idle, so the rig is given back once that blend is over.
    co_await Wait::Seconds(0.4f);
    GiveBackRig();
    if (Humanoid* user = _user.Get())
        if (NextWaypoint) user->GoTo(NextWaypoint.Get());
    GiveBackControls();
    StopListeningUser();
    EndEvent.Invoke();
}
