/*
 * Ties the held weapon to the rig, the animator and the character's input. SelectWeapon looks up
 * the weapon's capabilities once and caches them as raw pointers, which the other methods test for
 * null to learn what the weapon can do. Update writes the animator parameters and turns the
 * trigger into weapon actions; LateUpdate feeds the hand points to the IK. Reloading is split:
 * Reload starts the clip, and its animation events call ReloadStart and ReloadEnd, where the
 * rounds are added.
 */
#include "characters/HumanoidWeaponsController.h"

#include "characters/FingerPose.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidInput.h"
#include "characters/HumanoidMotion.h"
#include "characters/WeaponLayersHandler.h"
#include "combat/weapons/IWeaponConsumable.h"
#include "combat/weapons/IWeaponFireMode.h"
#include "combat/weapons/IWeaponIK.h"
#include "combat/weapons/IWeaponLookOutControl.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/WeaponHDReload.h"
#include "combat/weapons/IWeaponSwapLock.h"
#include "combat/weapons/IWeaponThrow.h"
#include "combat/weapons/Weapon.h"
#include "platform/animation/AnimatorParameter.h"
#include "platform/animation/Animation.h"
#include "platform/core/Time.h"

// The cached interfaces point into the held weapon; they are only read while it is alive.
#define HELD(iface) (SelectedWeapon ? (iface) : nullptr)

Animator* HumanoidWeaponsController::GetAnimator() const { return _animator.Get(Owner.Get()); }

WeaponLayersHandler* HumanoidWeaponsController::ShootingLayer() {
    // Looked up on first use and tried again on later calls until it is found, since the animator
    // may not be there yet.
    if (!_shootingLayer) {
        if (Animator* a = GetAnimator()) _shootingLayer = a->GetComponent<WeaponLayersHandler>();
    }
    return _shootingLayer.Get();
}

bool HumanoidWeaponsController::LookOutLock() const {
    auto* l = HELD(_lookOut);
    return l && l->LookOutLock();
}
bool HumanoidWeaponsController::ManualLookOutState() const {
    auto* l = HELD(_lookOut);
    return l && l->ManualLookOutState();
}
bool HumanoidWeaponsController::SwapLock() const {
    auto* l = HELD(_swapLock);
    return l && l->SwapLock();
}
bool HumanoidWeaponsController::IsShooting() const { return SelectedWeapon && SelectedWeapon->IsShooting; }

void HumanoidWeaponsController::Start() {
    if (Owner && Owner->Animation)
        if (AnimatorEventsListener* l = Owner->Animation->EventsListener())
            l->Event.AddListener(this, [this](std::string key) { OnAnimatorEvent(key); });
    // Both hands leave the IK when a swap starts; SelectWeapon sets them again for the weapon it
    // is given.
    if (Owner && Owner->EquipController)
        Owner->EquipController->StartSwapEvent.AddListener(this, [this] { SetHands(false, false); });
}

void HumanoidWeaponsController::SetHands(bool left, bool right) {
    if (!Owner || !Owner->IK) return;
    Owner->IK->IsLeftHandEnabled = left;
    Owner->IK->IsRightHandEnabled = right;
}

void HumanoidWeaponsController::ClearFingerPoses() {
    if (!Owner || !Owner->IK) return;
    Owner->IK->SetLeftFingerPose(nullptr);
    Owner->IK->SetRightFingerPose(nullptr);
}

// Releases the old weapon completely, then takes the new one; null leaves the hands empty. Passing
// the weapon already held runs both halves, which is how ReSelectWeapon refreshes the attachment.
void HumanoidWeaponsController::SelectWeapon(Weapon* weapon) {
    HumanoidIK* ik = Owner ? Owner->IK.Get() : nullptr;
    if (Weapon* old = SelectedWeapon.Get()) {
        old->OwnerID.clear();
        // The listener goes before ActionEnd, so a shot raised while the old weapon winds down no
        // longer reaches this controller.
        old->ShootEvent.RemoveListener(_shootToken);
        _ik = nullptr;
        _reloadable = nullptr;
        _lookOut = nullptr;
        _consumable = nullptr;
        _throw = nullptr;
        _fireMode = nullptr;
        _swapLock = nullptr;
        _heldIK = nullptr;
        _heldLeftHanded = false;
        IsReloading = false;
        // Keeps its world pose when let go. A weapon on a stand was never parented to the hand, so
        // its parent is left alone.
        if (!old->WeaponOnStand) old->transform()->SetParent(nullptr, true);
        old->ActionEnd(true);
        old->UnGrip();
        // Forgets the held trigger: if it is still down, the next weapon sees a fresh press and
        // gets its own ActionStart.
        _lastMainActionInput = false;
        if (TestSwapAnimator && Owner && Owner->Animation)
            Owner->Animation->SetAnimatorController(Owner->Animation->DefaultController);
        ClearFingerPoses();
        // Has to run while SelectedWeapon is still the old weapon, because DetachMagazine finds
        // the magazine through it.
        CancelReload();
    }
    SelectedWeapon = weapon;
    // Lowered for whatever comes next; only a dual weapon raises it again below.
    if (ik) ik->IsLeftHandAIMenabled = false;
    if (weapon) {
        // A failed cast leaves null, and null means the weapon lacks that ability.
        _ik = dynamic_cast<IWeaponIK*>(weapon);
        _reloadable = dynamic_cast<IWeaponReloadable*>(weapon);
        _lookOut = dynamic_cast<IWeaponLookOutControl*>(weapon);
        _consumable = dynamic_cast<IWeaponConsumable*>(weapon);
        _throw = dynamic_cast<IWeaponThrow*>(weapon);
        _fireMode = dynamic_cast<IWeaponFireMode*>(weapon);
        _swapLock = dynamic_cast<IWeaponSwapLock*>(weapon);
        // Only an IK inside this rig is kept raw: it goes when the rig goes, never before.
        _heldIK = ik && ik->transform()->IsChildOf(transform()) ? ik : nullptr;
        _heldLeftHanded = weapon->LeftHanded;
        // The token is kept so this listener can be removed on release. The time noted here starts
        // the delay before an automatic reload.
        _shootToken = weapon->ShootEvent.AddListener(this, [this] {
            if (Animator* a = GetAnimator()) a->SetTrigger("Shoot");
            ShootEvent.Invoke();
            _lastShootTime = Time::time();
        });
        if (_ik) {
            if (ik) ik->SetAimTarget(_ik->ShootPoint());
            _ik->SetLeftOwnerHand(WeaponPointLeft.Get());
            _ik->SetRightOwnerHand(WeaponPointRight.Get());
            if (_ik->IsDual()) {
                NeedEnableLeftHandIK = NeedEnableRightHandIK = false;
                SetHands(false, false);
                if (ik) ik->IsLeftHandAIMenabled = true;
            } else if (weapon->LeftHanded) {
                // The weapon hangs on the left hand, so the IK only has to bring the right one to
                // its grip, if there is one.
                NeedEnableLeftHandIK = false;
                if (ik) ik->IsRightHandEnabled = _ik->RightHandPoint() != nullptr;
            } else {
                NeedEnableLeftHandIK = _ik->LeftHandPoint() != nullptr;
                // The right hand normally carries the weapon and needs no IK. It does when the
                // weapon is on a stand or heavy: a light rifle with both grips gets left on and
                // right off, a heavy one gets both.
                NeedEnableRightHandIK = _ik->RightHandPoint() && (weapon->WeaponOnStand || _ik->IsHeavy());
                SetHands(NeedEnableLeftHandIK, NeedEnableRightHandIK);
            }
        } else {
            SetHands(false, false);
            ClearFingerPoses();
        }
        Attach(weapon);
    } else {
        // With empty hands the aim follows the look-at point instead of a muzzle.
        if (ik) ik->SetAimTarget(ik->LookAtPoint.Get());
        SetHands(false, false);
        ClearFingerPoses();
    }
    if (WeaponLayersHandler* layer = ShootingLayer()) layer->CurrentLayer = weapon ? layer->GetLayerIndexForWeapon(weapon) : 0;
}

void HumanoidWeaponsController::Attach(Weapon* weapon) {
    weapon->OwnerID = Owner ? Owner->ID : std::string();
    // A weapon on a stand stays where it is and skips the parenting, but is still owned, gripped
    // and given finger poses.
    if (!weapon->WeaponOnStand && _ik) {
        Transform* t = weapon->transform();
        Transform* handPoint = nullptr;
        if (weapon->LeftHanded) {
            handPoint = _ik->LeftHandPoint();
            t->SetParent(WeaponPointLeft.Get(), false);
            t->SetLocalRotation(handPoint ? handPoint->localRotation() : Quaternion::identity());
        } else {
            handPoint = _ik->RightHandPoint();
            t->SetParent(WeaponPointRight.Get(), false);
            // The inverse cancels the grip's own rotation, so the grip lines up with the hand and
            // not the weapon's root.
            Quaternion r = handPoint ? Quaternion::Inverse(handPoint->localRotation()) : Quaternion::identity();
            if (OldBotRightHandFix) r = r * Quaternion::Euler(RightHandCustomAngles);
            t->SetLocalRotation(r);
        }
        Vector3 p = handPoint ? handPoint->localPosition() : Vector3::zero();
        float s = t->localScale().x;
        // Shifts the weapon so that its grip falls on the hand's origin. With no rotation, scale 2
        // and a grip at x 0.1, the weapon goes to -0.2 and the grip ends at 0. It uses the final
        // rotation, so it must come after it, and it reads only the x scale, so a uniform scale is
        // expected.
        t->SetLocalPosition(t->localRotation() * (-p * s));
    } else if (!weapon->WeaponOnStand) {
        weapon->transform()->SetParent(WeaponPointRight.Get(), false);
    }
    weapon->Grip();
    if (TestSwapAnimator && Owner && Owner->Animation)
        Owner->Animation->SetAnimatorController(_ik && _ik->IsDual() ? Owner->Animation->DualWeaponController
                                                                     : Owner->Animation->DefaultController);
    // Cleared first, so a hand whose grip has no FingerPose does not keep an earlier one.
    ClearFingerPoses();
    if (_ik && Owner && Owner->IK) {
        if (Transform* lp = _ik->LeftHandPoint())
            if (auto* pose = lp->GetComponent<FingerPose>()) Owner->IK->SetLeftFingerPose(pose);
        if (Transform* rp = _ik->RightHandPoint())
            if (auto* pose = rp->GetComponent<FingerPose>()) Owner->IK->SetRightFingerPose(pose);
    }
}

void HumanoidWeaponsController::SetEquipType(const Weapon* weapon) {
    if (Animator* a = GetAnimator()) a->SetInteger("EquipType", weapon ? static_cast<int>(weapon->Type) : 0);
}

void HumanoidWeaponsController::SetEquipNullType() {
    if (Animator* a = GetAnimator()) a->SetInteger("EquipType", 0);
}

// Only starts the clip and raises IsReloading; no round is added until ReloadEnd. Refused while
// the character moves, while a reload is running and for weapons that cannot reload.
void HumanoidWeaponsController::Reload() {
    if (!HELD(_reloadable) || IsReloading) return;
    if (Owner && Owner->Motion && Owner->Motion->IsMoving) return;
    IsReloading = true;
    WeaponLayersHandler* layer = ShootingLayer();
    if (Animator* a = GetAnimator(); a && layer) a->CrossFadeInFixedTime("Reload", 0.2f, layer->CurrentLayer);
}

// Drops the reload without adding rounds: the magazine leaves the hand, and the trigger and lock
// are cleared so the animator does not stay in the reload.
void HumanoidWeaponsController::CancelReload() {
    IsReloading = false;
    DetachMagazine();
    if (Animator* a = GetAnimator()) {
        a->ResetTrigger("Reload");
        a->SetBool("ExitReloadLock", false);
    }
}

void HumanoidWeaponsController::SwitchFireMode(int fireMode) {
    if (auto* f = HELD(_fireMode)) f->SelectFireMode(fireMode);
}

void HumanoidWeaponsController::Disable() {
    if (IsReloading) CancelReload();
    if (WeaponLayersHandler* layer = ShootingLayer()) layer->DisableLayer();
}

bool HumanoidWeaponsController::IsAimed() const {
    if (!Owner) return false;
    LookOutController* look = Owner->CombatController ? Owner->CombatController->LookOut.Get() : nullptr;
    // Leaning out is not enough; the IK must also report that the aim has settled.
    return look && look->IsLookOut && Owner->IK && Owner->IK->IsAimed;
}

void HumanoidWeaponsController::Update() {
    if (!SelectedWeapon && _ik) SelectWeapon(nullptr);  // the held weapon was destroyed
    if (WeaponLayersHandler* layer = ShootingLayer())
        layer->CurrentLayer = SelectedWeapon ? layer->GetLayerIndexForWeapon(SelectedWeapon.Get()) : 0;
    // Runs with empty hands too, as the animator has to learn that nothing is equipped.
    WriteEquipParameters();
    if (SelectedWeapon) WeaponActions();
}

namespace {
// Written every frame.
const AnimatorParameter kIsEquiped("IsEquiped");
const AnimatorParameter kEquipType("EquipType");
const AnimatorParameter kHoldDirection("WeaponHoldDirection");
const AnimatorParameter kMoveEquipType("MoveEquipType");
const AnimatorParameter kRecoilType("RecoilType");
}  // namespace

void HumanoidWeaponsController::WriteEquipParameters() {
    if (!ShootingLayer()) return;
    Animator* a = GetAnimator();
    if (!a) return;
    Weapon* w = SelectedWeapon.Get();
    // EquipType keeps its last value here; SetEquipNullType is what zeroes it.
    if (!w) {
        kIsEquiped.SetBool(*a, false);
        kMoveEquipType.SetFloat(*a, 0);
        return;
    }
    kIsEquiped.SetBool(*a, true);
    kEquipType.SetInteger(*a, static_cast<int>(w->Type));
    kHoldDirection.SetFloat(*a, static_cast<float>(w->HoldDirection));
    kMoveEquipType.SetFloat(*a, static_cast<float>(w->Type));
    // The recoil layer has index 2, so it exists only in a controller with at least three layers.
    if (a->layerCount() > 2) a->SetLayerWeight(2, w->RecoilPower);
    kRecoilType.SetInteger(*a, w->RecoilType);
}

// Needs a live SelectedWeapon, which Update checks before the call.
void HumanoidWeaponsController::WeaponActions() {
    Weapon* w = SelectedWeapon.Get();
    bool input = Owner && Owner->Input && Owner->Input->Shooting;
    // Only these two types are held back by reload, cover and aim; for other types the input goes
    // through as it is.
    if (w->Type == Weapon::WeaponType::Empty || w->Type == Weapon::WeaponType::Rifle) {
        if (IsReloading) input = false;
        if (!ShootInAnyState) {
            // A weapon on a stand needs only the lean-out, any other also a settled aim.
            if (w->WeaponOnStand) {
                LookOutController* look =
                    Owner && Owner->CombatController ? Owner->CombatController->LookOut.Get() : nullptr;
                if (!(look && look->IsLookOut)) input = false;
            } else if (!IsAimed()) {
                input = false;
            }
        }
    }
    // Compares with the last frame: off, on, on, off gives ActionStart, ActionPress, ActionEnd.
    // The gates above lower input, so losing the aim in the middle of a burst ends the action just
    // like letting go of the trigger.
    if (input && !_lastMainActionInput) {
        w->ActionStart();
        // A cancel asked for before this press is dropped; CancelMainAction counts only between a
        // start and its end.
        _cancelMainAction = false;
    } else if (!input && _lastMainActionInput) {
        w->ActionEnd(_cancelMainAction);
        _cancelMainAction = false;
    } else if (input) {
        w->ActionPress();
    }
    _lastMainActionInput = input;
    if (!SelectedWeapon) return;  // the weapon went away during its own action

    if (auto* t = HELD(_throw); t && t->Throwed()) {
        WeaponLayersHandler* layer = ShootingLayer();
        // Waits until the layer has left its shoot state, so the throw animation is not cut off by
        // the swap.
        if (!layer || layer->State != WeaponLayersHandler::LayerState::Shoot) {
            if (HideAfterThrowEnabled && Owner && Owner->EquipController) {
                HumanoidEquipController* equip = Owner->EquipController.Get();
                // Goes back to the last weapon only if it was in slot 0 or 1; a last slot of 3,
                // say, leads to slot 0.
                if (equip->LastSelectedSlot == 0 || equip->LastSelectedSlot == 1) equip->SelectLastWeapon();
                else equip->SelectWeapon(0);
            }
            // Read again because the swap above may have replaced the held weapon and its
            // capabilities.
            if (auto* still = HELD(_throw)) still->ThrowReset();
        }
    }
    // With the default delay of 0.25, a last shot at 10.0 s allows the reload after 10.25 s.
    // Reload refuses while the character moves, so this test keeps asking until it stands still.
    if (auto* r = HELD(_reloadable); r && r->Bullets() <= 0 && !IsReloading &&
                                     Time::time() - _lastShootTime > _autoReloadDelay)
        Reload();
}

void HumanoidWeaponsController::LateUpdate() {
    // Up to the hands everything is read from this component's own fields: the weapon's capabilities and the
    // IK kept when it was taken (an IK outside the rig is still found through the hub).
    if (!_ik) return;
    Weapon* w = SelectedWeapon.Get();
    if (!w) return;
    HumanoidIK* ik = _heldIK;
    if (!ik) {
        if (!Owner || !Owner->IK) return;
        ik = Owner->IK.Get();
    }
    // A hand that is off and faded out reads no point: the grip is not looked up for it.
    if (!_heldLeftHanded && !IsReloading && ik->WantsLeftHandPoint()) ik->SetLeftHandPosition(_ik->LeftHandPoint());
    // A heavy weapon is held at a point of the character, others at the weapon's own right grip.
    if (ik->WantsRightHandPoint())
        ik->SetRightHandPosition(_ik->IsHeavy() ? HeavyWeaponPoint.Get() : _ik->RightHandPoint());
    if (!_throw || w->Type != Weapon::WeaponType::Throwing) return;
    Transform* shootPoint = _ik->ShootPoint();
    if (!shootPoint) return;
    // During the throw the shoot point is pinned to the last aimed pose, so the moving hand does
    // not shift the release.
    if (w->IsShooting) {
        shootPoint->SetPositionAndRotation(_shootPointPositionBuffer, _shootPointRotationBuffer);
        return;
    }
    if (WeaponPointRight) _throw->SetThrowPoint(WeaponPointRight->position());
    // Without a look-at point the target lies straight ahead of the shoot point.
    Vector3 target = ik->LookAtPoint ? ik->LookAtPoint->position() : shootPoint->position() + shootPoint->forward();
    _throw->SetTargetPoint(target);
    Transform* release = nullptr;
    // The release point follows the side and the stance. If the rig has none for the choice, the
    // shoot point is not moved.
    switch (SelectedThrowPointSide) {
        case ThrowPointSides::LeftSit: release = ik->ThrowingLSit.Get(); break;
        case ThrowPointSides::RightSit: release = ik->ThrowingRSit.Get(); break;
        case ThrowPointSides::LeftStay: release = ik->ThrowingLUp.Get(); break;
        case ThrowPointSides::RightStay: release = ik->ThrowingRUp.Get(); break;
    }
    if (!release) return;
    Vector3 from = release->position();
    Vector3 dir = target - from;
    // A target closer than 0.0001 to the release point gives no direction, so the point's own
    // rotation is used.
    Quaternion rot = dir.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(dir) : release->rotation();
    shootPoint->SetPositionAndRotation(from, rot);
    // Saved for the frames in which the weapon is shooting, when this part is not reached.
    _shootPointPositionBuffer = from;
    _shootPointRotationBuffer = rot;
}

// The keys are fields, so a rig whose clips use other event names can set its own. Unknown keys
// are ignored.
void HumanoidWeaponsController::OnAnimatorEvent(const std::string& key) {
    if (key == ReloadStart_AEvent) ReloadStart();
    else if (key == ReloadEnd_AEvent) ReloadEnd();
    else if (key == Throw_AEvent) {
        if (auto* t = HELD(_throw)) t->Throw();
    }
}

// Does nothing when no magazine is in the hand, so both the cancel and the normal end can call it.
void HumanoidWeaponsController::DetachMagazine() {
    if (Weapon* w = SelectedWeapon.Get())
        if (auto* hd = w->GetComponent<WeaponHDReload>(); hd && hd->Attached()) hd->Deattach();
}

void HumanoidWeaponsController::ReloadStart() {
    auto* r = HELD(_reloadable);
    if (!r) return;
    r->StartReloadEvent.Invoke();
    StartReloadEvent.Invoke();
    // The magazine leaves with the reloading hand.
    if (auto* hd = SelectedWeapon->GetComponent<WeaponHDReload>(); hd && ReloadHandPoint) hd->AttachToHand(ReloadHandPoint.Get());
    if (Owner && Owner->IK) {
        // The clip moves the hands during the reload, so the IK lets go of them. On a stand the
        // right hand keeps its state.
        Owner->IK->IsLeftHandEnabled = false;
        if (!SelectedWeapon->WeaponOnStand) Owner->IK->IsRightHandEnabled = false;
    }
    // Stays up until ReloadEnd has finished or CancelReload lowers it.
    if (Animator* a = GetAnimator()) a->SetBool("ExitReloadLock", true);
}

void HumanoidWeaponsController::ReloadEnd() {
    auto* r = HELD(_reloadable);
    // An end event without a reload under way (a clip entered by other means) refills nothing.
    if (!r || !IsReloading) return;
    if (Owner && Owner->IK) {
        if (!SelectedWeapon->LeftHanded) {
            // Gives back only the hands that SelectWeapon found to need IK, so a light weapon does
            // not get its right hand pinned.
            if (NeedEnableLeftHandIK) Owner->IK->IsLeftHandEnabled = true;
            if (NeedEnableRightHandIK) Owner->IK->IsRightHandEnabled = true;
        } else if (_ik && _ik->RightHandPoint()) {
            Owner->IK->IsRightHandEnabled = true;
        }
    }
    DetachMagazine();
    Animator* a = GetAnimator();
    // Such a weapon is refilled by one call and is done; the others take one step per pass of the
    // clip.
    if (r->SingleReload()) {
        r->Reload();
        IsReloading = false;
        r->EndReloadEvent.Invoke();
        EndReloadEvent.Invoke();
        if (a) a->SetBool("ExitReloadLock", false);
        return;
    }
    r->Reload(1);
    // Must be lowered before the call to Reload below, which refuses to start while it is up.
    IsReloading = false;
    r->EndReloadEvent.Invoke();
    EndReloadEvent.Invoke();
    // If each pass adds one round, 3 of 5 goes to 4 and starts another pass, then to 5, where the
    // lock drops and the clip can leave. The end events fire on each pass, not just the last.
    if (r->Bullets() < r->BulletMax()) {
        Reload();
        if (a) a->SetBool("ExitReloadLock", true);
    } else if (a) {
        a->SetBool("ExitReloadLock", false);
    }
}
