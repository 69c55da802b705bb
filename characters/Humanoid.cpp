/*
 * Carries out travel orders and switches the rig's parts off and on around cutscenes. A walk order
 * waits in a routine until the hands are free, then leaves cover and passes the buffered point to
 * Motion; a teleport goes to Motion at once. A new order of either kind cancels one still waiting.
 */
#include "characters/Humanoid.h"

#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidMotion.h"
#include "characters/HumanoidWeaponsController.h"
#include "characters/WeaponLayersHandler.h"
#include "combat/damage/IHealth.h"

IHealth* Humanoid::Health() const { return ComponentCast::To<IHealth>(_iHealth.Get()); }

void Humanoid::StopGoTo() {
    // The routine ends once Motion has the point, so this cancels only an order still waiting, not
    // a walk under way.
    if (!_goToCor.IsRunning()) return;
    if (Motion) Motion->ForceStop();
    StopRoutine(_goToCor);
    _goToCor = {};
}

void Humanoid::GoTo(WayPoint* point) {
    StopGoTo();
    _wayPointBuffer = point;
    _goToCor = StartRoutine(GoToIE());
}

void Humanoid::GoTeleport(WayPoint* point) {
    StopGoTo();
    _wayPointBuffer = point;
    if (Motion) Motion->TeleportToPoint(point);
}

// A throw still in its Shoot state blocks only when the weapon hides after throwing.
bool Humanoid::CanGoTo() const {
    if (WeaponController && WeaponController->IsThrowType() && WeaponController->HideAfterThrowEnabled) {
        WeaponLayersHandler* layer = WeaponController->ShootingLayer();
        if (layer && layer->State == WeaponLayersHandler::LayerState::Shoot) return false;
    }
    bool swapping = EquipController && EquipController->SwapAction;
    bool reloading = WeaponController && WeaponController->IsReloading;
    return !swapping && !reloading;
}

Routine Humanoid::GoToIE() {
    co_await Wait::Until([this] { return CanGoTo(); });
    // Has to come before the move: once the start of a move has cleared IsEntered, this call does
    // nothing.
    if (CombatController) CombatController->ShelterAnimationForceExit();
    if (Motion) Motion->MoveToPoint(_wayPointBuffer.Get());
    _wayPointBuffer.Reset();
    _goToCor = {};
}

void Humanoid::PrepareToCutscene() {
    if (EquipController) EquipController->ForceEndCurrentSwap();
    if (Motion) Motion->ForceStop();
    if (CombatController) CombatController->SetEnabled(false);
    // Neither restore method sets these flags again.
    if (IK) {
        IK->IsLookAtEnabled = false;
        IK->IsLeftHandEnabled = false;
        IK->IsRightHandEnabled = false;
        IK->IsLeftHandAIMenabled = false;
    }
    if (WeaponController) WeaponController->Disable();
}

void Humanoid::RestoreFromCutsceneWithWeapon() {
    if (WeaponController) {
        if (WeaponLayersHandler* layer = WeaponController->ShootingLayer()) layer->EnableLayer();
        WeaponController->ReSelectWeapon();
    }
    if (CombatController) CombatController->SetEnabled(true);
}

void Humanoid::RestoreFromCutscene() {
    if (CombatController) CombatController->SetEnabled(true);
}
