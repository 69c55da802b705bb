/*
 * Runs cover as a cycle driven by the motion's events: the start of a move leaves cover, while an
 * arrival or a teleport enters it through a routine that ends by setting IsReady. Meanwhile the
 * numeric cover type and direction glide toward their targets and are mirrored to the animator.
 * Once ready, each update derives the lean wish from the weapon and the input, then passes the
 * resulting lean to the IK and the animator. CanEnter gates Update as a whole, IsEntered its cover
 * part, and IsReady holds that part back until the entry has finished.
 */
#include "characters/HumanoidCombatController.h"

#include <cmath>
#include <limits>

#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidInput.h"
#include "characters/HumanoidMotion.h"
#include "characters/WayPoint.h"
#include "combat/damage/IHealth.h"
#include "combat/weapons/Weapon.h"
#include "platform/animation/AnimatorParameter.h"
#include "platform/core/Time.h"

namespace {
// These are animator state names, played directly on a forced entry, so they must match the states
// in the controller. The last return serves a value outside the enum.
const char* PoseStateName(Shelter::ShelterType type) {
    switch (type) {
        case Shelter::ShelterType::Stay: return "Stay";
        case Shelter::ShelterType::Sit: return "Sit";
        case Shelter::ShelterType::Empty: return "Empty";
        case Shelter::ShelterType::Idle: return "Idle";
    }
    return "Empty";
}

// Written every frame.
const AnimatorParameter kShelterTypeF("ShelterTypeF");
const AnimatorParameter kShelterDirection("ShelterDirection");
const AnimatorParameter kLookOut("LookOut");
// Longer than a short string: by name, every exit would build it on the heap.
const AnimatorParameter kShelterForceExit("ShelterForceExit");
const AnimatorParameter kLookOutValue("LookOutValue");

// The tolerance grows with the values: near 2 it is about 0.000002. The tiny floor matters at
// zero, where the comparison is strict and 0 < 0 would make two equal zeros differ.
bool Approximately(float a, float b) {
    return std::fabs(a - b) <
           std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::min());
}
}  // namespace

Animator* HumanoidCombatController::GetAnimator() const { return _animator.Get(Owner.Get()); }

void HumanoidCombatController::Awake() {
    if (Owner && Owner->Motion) {
        HumanoidMotion* motion = Owner->Motion.Get();
        motion->MoveEvent.AddListener(this, [this] { OnStartMove(); });
        motion->DestinationEvent.AddListener(this, [this] { OnEndMove(false); });
        motion->TeleportEvent.AddListener(this, [this] { OnEndMove(true); });
    }
    SetShelterType(Shelter::ShelterType::Empty, true);
    _shelterDirectionType = Shelter::DirectionType::Up;
    // Mirrored again below because the forced type above wrote the direction before this value was
    // set.
    _shelterDirectionTypeValue = 2;
    WriteDirectionMirror();
}

void HumanoidCombatController::Update() {
    // While a move is under way the cover values stay where they were.
    if (!CanEnter) return;
    UpdateShelterValues();
    if (IsEntered) CombatUpdate();
}

void HumanoidCombatController::UpdateShelterValues() {
    // The step is in enum units: at speed 10 a frame of 0.02 s moves a value by 0.2, so
    // neighbouring types are five frames apart. MoveTowards stops at the target without
    // overshooting.
    float step = Time::deltaTime() * _shelterValuesSpeed;
    _shelterTypeValue = Mathf::MoveTowards(_shelterTypeValue, static_cast<float>(_shelterType), step);
    _shelterDirectionTypeValue =
        Mathf::MoveTowards(_shelterDirectionTypeValue, static_cast<float>(_shelterDirectionType), step);
    WriteTypeMirror();
    WriteDirectionMirror();
}

void HumanoidCombatController::WriteTypeMirror() {
    if (Animator* a = GetAnimator()) kShelterTypeF.SetFloat(*a, _shelterTypeValue);
}

void HumanoidCombatController::WriteDirectionMirror() {
    if (Animator* a = GetAnimator()) kShelterDirection.SetFloat(*a, _shelterDirectionTypeValue);
}

// A null shelter only opens the gate for Update; it neither enters cover nor leaves it.
void HumanoidCombatController::SetShelterManual(Shelter* shelter, bool force) {
    CanEnter = true;
    if (shelter) EnterShelter(shelter, force);
}

// The integer parameter changes at once either way. Without force the float keeps its old value
// and UpdateShelterValues brings it over during the next frames.
void HumanoidCombatController::SetShelterType(Shelter::ShelterType type, bool force) {
    _shelterType = type;
    if (Animator* a = GetAnimator()) a->SetInteger("ShelterType", static_cast<int>(type));
    if (force) {
        _shelterTypeValue = static_cast<float>(type);
        WriteTypeMirror();
        WriteDirectionMirror();
    }
}

void HumanoidCombatController::SetShelterDirection(Shelter::DirectionType direction, bool force) {
    _shelterDirectionType = direction;
    if (force) {
        _shelterDirectionTypeValue = static_cast<float>(direction);
        WriteDirectionMirror();
    }
}

bool HumanoidCombatController::ShelterValuesIsReady() const {
    return Approximately(_shelterTypeValue, static_cast<float>(_shelterType)) &&
           Approximately(_shelterDirectionTypeValue, static_cast<float>(_shelterDirectionType));
}

// Pairs without a throw point of their own use RightStay: Up does so for any type, and Left does
// so when the type is Empty or Idle.
HumanoidWeaponsController::ThrowPointSides HumanoidCombatController::ShelterDirectionToThrowSide() const {
    using S = HumanoidWeaponsController::ThrowPointSides;
    switch (_shelterDirectionType) {
        case Shelter::DirectionType::Left:
            if (_shelterType == Shelter::ShelterType::Stay) return S::LeftStay;
            if (_shelterType == Shelter::ShelterType::Sit) return S::LeftSit;
            return S::RightStay;
        case Shelter::DirectionType::Right:
            return _shelterType == Shelter::ShelterType::Sit ? S::RightSit : S::RightStay;
        case Shelter::DirectionType::Up: return S::RightStay;
    }
    return S::RightStay;
}

// In ready cover CombatUpdate sets this input from its own wish, so a value given here lasts until
// the next such update.
void HumanoidCombatController::LookOutFromShelter() {
    if (LookOut) LookOut->ActionInput = true;
}

void HumanoidCombatController::HideToShelter() {
    if (LookOut) LookOut->ActionInput = false;
}

void HumanoidCombatController::ForceLookOutFromShelter() {
    if (!LookOut) return;
    LookOut->ActionInput = true;
    LookOut->ForceOut();
}

// The gate closes even when the character was not in cover.
void HumanoidCombatController::OnStartMove() {
    if (IsEntered) ExitShelter();
    CanEnter = false;
}

// A teleport passes force, which snaps the pose instead of turning the body and blending into it.
void HumanoidCombatController::OnEndMove(bool force) {
    CanEnter = true;
    if (Shelter* shelter = FindShelter()) EnterShelter(shelter, force);
}

Shelter* HumanoidCombatController::FindShelter() {
    WayPoint* point = Owner && Owner->Motion ? Owner->Motion->Target.Get() : nullptr;
    return point ? EnsureShelter(point) : nullptr;
}

Shelter* HumanoidCombatController::EnsureShelter(WayPoint* point) {
    if (!point) return nullptr;
    if (!point->ChildShelter) {
        auto* shelter = point->gameObject()->AddComponent<Shelter>();
        shelter->Type = Shelter::ShelterType::Empty;
        shelter->Direction = Shelter::DirectionType::Up;
        point->ChildShelter = shelter;
    }
    return point->ChildShelter.Get();
}

void HumanoidCombatController::EnterShelter(Shelter* shelter, bool force) {
    // Set before OnEnterShelter, whose routine reads it. The event below marks the start of the
    // entry, not the moment IsReady turns true.
    TargetShelter = shelter;
    IsEntered = true;
    OnEnterShelter(force);
    EnterShelterEvent.Invoke();
}

void HumanoidCombatController::OnEnterShelter(bool force) {
    // A second entry (a teleport while in cover) replaces the running one.
    if (_initShelterCor.IsRunning()) StopRoutine(_initShelterCor);
    // Holds CombatUpdate back until the new entry has finished, even if the previous one had.
    IsReady = false;
    _initShelterCor = StartRoutine(InitShelterPlayerPositionIE(force));
}

Routine HumanoidCombatController::InitShelterPlayerPositionIE(bool force) {
    // The routine keeps its own handle, so it can tell during the turn that the shelter is gone;
    // it then ends without setting IsReady.
    Ref<Shelter> shelter = TargetShelter;
    if (!shelter) co_return;
    SetShelterType(shelter->Type, force);
    _shelterDirectionType = shelter->Direction;
    if (force) {
        _shelterDirectionTypeValue = static_cast<float>(_shelterDirectionType);
        WriteDirectionMirror();
    }
    if (force) {
        if (Animator* a = GetAnimator()) {
            a->SetBool("Shelter", true);
            a->Play(PoseStateName(shelter->Type), 0, 0);
        }
    } else {
        // The start rotation is kept and each step blends from it, so the turn advances evenly
        // with factor.
        Quaternion from = Owner ? Owner->transform()->rotation() : transform()->rotation();
        Transform* body = Owner ? Owner->transform() : transform();
        float factor = 0;
        while (factor < 1) {
            // At RotateSpeed 10 the turn takes about 0.1 s: a frame of 0.02 s adds 0.2. The cap at
            // 1 makes the last step land on the shelter's own rotation.
            factor = std::min(1.0f, factor + Time::deltaTime() * RotateSpeed);
            if (!shelter) co_return;
            body->SetRotation(Quaternion::Lerp(from, shelter->transform()->rotation(), factor));
            if (factor >= 1) break;
            co_await Wait::NextFrame();
        }
        // The values move only in Update with CanEnter on, so this wait relies on the callers of
        // EnterShelter having set it first.
        co_await Wait::Until([this] { return ShelterValuesIsReady(); });
        if (Animator* a = GetAnimator()) a->SetBool("Shelter", true);
        co_await Wait::Seconds(ToShelterTransitionTime);
    }
    if (AutoUseWeaponStand && shelter && Owner && Owner->EquipController)
        if (auto* stand = shelter->GetComponentInChildren<WeaponStand>(); stand && stand->Target) {
            _weaponStand = stand;
            HumanoidEquipController* equip = Owner->EquipController.Get();
            equip->SelectWeapon(stand->Target.Get());
            // Stays off until OnExitShelter turns it on again.
            if (stand->BlockSwitch) equip->CanSwapWeapon = false;
            Ref<HumanoidEquipController> equipRef = equip;
            // A controller that is gone counts as finished, so the wait cannot hang on it. The
            // captured handle lives in the routine's frame and outlasts the suspension.
            auto swapped = [&equipRef] { return !equipRef || !equipRef->SwapAction; };
            co_await Wait::Until(swapped);
        }
    if (TargetShelter) TargetShelter->OnEnter(Owner ? Owner->gameObject() : gameObject());
    // Comes last: from here on CombatUpdate may lean and aim.
    IsReady = true;
    _initShelterCor = {};
}

// Ends only the pose. IsEntered and TargetShelter stay set until ExitShelter, which the start of
// the move calls.
void HumanoidCombatController::ShelterAnimationForceExit() {
    if (!IsEntered) return;
    if (Animator* a = GetAnimator()) kShelterForceExit.SetTrigger(*a);
    // Tested before the next line replaces the type with Empty.
    if (_shelterType == Shelter::ShelterType::Stay) StartRoutine(ShelterStayForceExitIE());
    SetShelterType(Shelter::ShelterType::Empty, true);
}

// Slides the character's root under the place where the animation has put the body, so that
// leaving the standing pose does not start from an offset root.
Routine HumanoidCombatController::ShelterStayForceExitIE() {
    Transform* body = Owner ? Owner->transform() : transform();
    Animator* a = GetAnimator();
    Vector3 p = body->position();
    Vector3 b = a ? a->bodyPosition() : p;
    // Only the horizontal offset is closed; the root keeps its height.
    b.y = p.y;
    float factor = 0;
    while (factor < 1) {
        // Lasts 0.2 s: a frame of 0.05 s adds 0.25, which makes four steps.
        factor = Mathf::Clamp01(factor + Time::deltaTime() / 0.2f);
        body->SetPosition(Vector3::Lerp(p, b, factor));
        if (factor >= 1) break;
        co_await Wait::NextFrame();
    }
}

// TargetShelter is kept until the shelter has been told, and cleared before the event, so
// listeners find the character already out of cover.
void HumanoidCombatController::ExitShelter() {
    IsEntered = false;
    if (LookOut) LookOut->ActionInput = false;
    OnExitShelter();
    if (TargetShelter) TargetShelter->OnExit(Owner ? Owner->gameObject() : gameObject());
    TargetShelter.Reset();
    ExitShelterEvent.Invoke();
}

void HumanoidCombatController::OnExitShelter() {
    // An entry left running could set IsReady after the exit.
    if (_initShelterCor.IsRunning()) StopRoutine(_initShelterCor);
    _initShelterCor = {};
    // The stand's gun stays on its stand: the previous weapon comes back.
    if (WeaponStand* stand = _weaponStand.Get(); stand && Owner && Owner->EquipController) {
        HumanoidEquipController* equip = Owner->EquipController.Get();
        // Given back even when the stand's weapon is no longer the selected one; only the return
        // to the last weapon depends on that.
        equip->CanSwapWeapon = true;
        if (stand->Target && equip->SelectedWeapon() == stand->Target.Get()) {
            if (Owner->IK) {
                Owner->IK->IsLeftHandEnabled = false;
                Owner->IK->IsRightHandEnabled = false;
            }
            equip->SelectLastWeapon();
        }
    }
    _weaponStand.Reset();
    IsReady = false;
    ResetAnimator();
    if (Owner && Owner->IK) {
        Owner->IK->IsLookAtEnabled = false;
        Owner->IK->TargetAimValue = 0;
    }
}

// CombatUpdate stops writing these parameters once cover is left, so the last lean would stay in
// the animator if it were not cleared here.
void HumanoidCombatController::ResetAnimator() {
    if (LookOut) LookOut->ForceHide();
    if (Animator* a = GetAnimator()) {
        a->SetBool("Shelter", false);
        a->SetBool("IsMove", false);
        a->SetBool("LookOut", false);
        a->SetFloat("LookOutValue", 0);
    }
    if (Owner && Owner->WeaponController) Owner->WeaponController->OnResetAnimator();
}

void HumanoidCombatController::CombatUpdate() {
    if (!IsReady || !Owner) return;
    IHealth* health = Owner->Health();
    // At zero health the lean, the IK and the animator parameters keep what they last had.
    if (health && health->Health() <= 0) return;
    HumanoidWeaponsController* weapons = Owner->WeaponController.Get();
    Weapon* held = weapons ? weapons->SelectedWeapon.Get() : nullptr;
    if (WeaponStand* stand = _weaponStand.Get(); stand && Owner->IK)
        if (Transform* look = Owner->IK->LookAtPoint.Get()) stand->SetTarget(look->position());
    if (!held) {
        // Empty hands may lean, whereas a held weapon of type Empty or UsageItem may not.
        LookOutEnabled = true;
    } else {
        switch (held->Type) {
            case Weapon::WeaponType::Empty:
            case Weapon::WeaponType::UsageItem: LookOutEnabled = false; break;
            case Weapon::WeaponType::Throwing:
                weapons->SelectedThrowPointSide = ShelterDirectionToThrowSide();
                LookOutEnabled = !weapons->LookOutLock();
                break;
            case Weapon::WeaponType::Rifle: LookOutEnabled = !weapons->LookOutLock(); break;
        }
    }
    // The manual state overrides both the input and LookOutEnabled. With a UsageItem held, the
    // input alone gives false, but the manual state still gives true.
    bool wish = (weapons && weapons->ManualLookOutState()) ||
                (Owner->Input && Owner->Input->LookOut && LookOutEnabled);
    if (LookOut && LookOut->ActionInput != wish) LookOut->ActionInput = wish;
    // Runs before the reads below, so the IK and the animator get the lean of this update rather
    // than the previous one.
    if (LookOut) LookOut->StateUpdate();

    if (HumanoidIK* ik = Owner->IK.Get()) {
        // Zero health has already returned above, so this catches a character with health left
        // that still reports itself not alive.
        if (health && !health->IsAlive()) {
            ik->TargetAimValue = 0;
            ik->IsLookAtEnabled = false;
        } else if (LookOut) {
            ik->TargetAimValue = LookOut->LookOutValue;
            // What is at hand first: behind cover (no lean under way) the weapon and the equipment are not read.
            bool aim = !LockAim && LookOut->IsTransition && !(weapons && weapons->IsReloading) &&
                       !(held && held->WeaponOnStand);
            // The swap is looked up only when everything else allows aiming.
            if (aim) aim = !(Owner->EquipController && Owner->EquipController->SwapAction);
            ik->IsLookAtEnabled = aim;
        }
    }
    // The animator gets both the wish and the lean reached so far, which differ while the
    // character is moving out or back.
    if (Animator* a = GetAnimator(); a && LookOut) {
        kLookOut.SetBool(*a, LookOut->ActionInput);
        kLookOutValue.SetFloat(*a, LookOut->LookOutValue);
    }
}
