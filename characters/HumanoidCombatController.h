#pragma once
// Turns arrivals at way points into cover, and the brain's lean-out flag into the look-out wish while in
// cover; feeds the aim weight to the IK and the cover parameters to the animator.
#include "characters/CombatController.h"
#include "characters/HumanoidWeaponsController.h"
#include "characters/Shelter.h"
#include "combat/weapons/WeaponStand.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class Humanoid;
class WayPoint;

class HumanoidCombatController : public CombatController {
public:
    Ref<Humanoid> Owner;
    bool LookOutEnabled = true;
    bool LockAim = false;

private:
    // What Update reads every frame, beside the flags and handles above.
    Shelter::ShelterType _shelterType = Shelter::ShelterType::Empty;
    Shelter::DirectionType _shelterDirectionType = Shelter::DirectionType::Up;
    float _shelterTypeValue = 2;
    float _shelterDirectionTypeValue = 2;
    float _shelterValuesSpeed = 10;
    RigAnimator _animator;
    Ref<WeaponStand> _weaponStand;

public:
    Ref<Shelter> TargetShelter;
    float ToShelterTransitionTime = 0.1f;
    float RotateSpeed = 10;
    bool AutoUseWeaponStand = false;
    SceneEvent<> EnterShelterEvent;
    SceneEvent<> ExitShelterEvent;

    void Awake() override;
    void Update() override;

    void SetShelterManual(Shelter* shelter, bool force);
    void ExitShelter();
    void ShelterAnimationForceExit();
    void LookOutFromShelter();
    void HideToShelter();
    void ForceLookOutFromShelter();
    void SetShelterType(Shelter::ShelterType type, bool force);
    void SetShelterDirection(Shelter::DirectionType direction, bool force);
    HumanoidWeaponsController::ThrowPointSides ShelterDirectionToThrowSide() const;
    bool ShelterValuesIsReady() const;
    void ShelterUpdate() { CombatUpdate(); }
    void UpdateShelterValues();

    Shelter::ShelterType ShelterTypeValue() const { return _shelterType; }
    Shelter::DirectionType ShelterDirectionValue() const { return _shelterDirectionType; }
    // The weapon stand taken over in the current shelter, if any.
    WeaponStand* CurrentWeaponStand() const { return _weaponStand.Get(); }

    virtual void OnEnterShelter(bool force);
    virtual void CombatUpdate();
    virtual void OnExitShelter();

    // The point's shelter; a point without one gets an empty one facing up, kept on it for every later visit.
    // Whoever knows its points ahead (a patrol) gives them theirs at the start, so that no visit adds one.
    static Shelter* EnsureShelter(WayPoint* point);

private:
    Animator* GetAnimator() const;
    void EnterShelter(Shelter* shelter, bool force);
    void OnStartMove();
    void OnEndMove(bool force);
    Shelter* FindShelter();
    void ResetAnimator();
    void WriteTypeMirror();
    void WriteDirectionMirror();
    Routine InitShelterPlayerPositionIE(bool force);
    Routine ShelterStayForceExitIE();

    RoutineHandle _initShelterCor;
};
