#pragma once
// The hub of a character rig: every concern is one component, reached through here. Brains set the input
// flags and the aim point, send the character to way points and call the weapon operations.
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class HumanoidMotion;
class HumanoidAnimation;
class HumanoidIK;
class HumanoidInput;
class HumanoidCombatController;
class HumanoidWeaponsController;
class HumanoidEquipController;
class WayPoint;
class IHealth;

class Humanoid : public SceneComponent {
public:
    std::string ID;
    Ref<HumanoidMotion> Motion;
    Ref<HumanoidAnimation> Animation;
    Ref<HumanoidIK> IK;
    Ref<HumanoidInput> Input;
    // The component that implements IHealth for this character.
    Ref<SceneComponent> _iHealth;
    Ref<HumanoidCombatController> CombatController;
    Ref<HumanoidWeaponsController> WeaponController;
    Ref<HumanoidEquipController> EquipController;

    // _iHealth seen as IHealth; null when unset.
    IHealth* Health() const;

    void GoTo(WayPoint* point);
    void GoTeleport(WayPoint* point);
    bool CanGoTo() const;
    bool IsGoing() const { return _goToCor.IsRunning(); }
    WayPoint* PendingWayPoint() const { return _wayPointBuffer.Get(); }

    void PrepareToCutscene();
    void RestoreFromCutsceneWithWeapon();
    void RestoreFromCutscene();

    virtual void Revival() {}
    virtual void CancelRevival() {}

private:
    Routine GoToIE();
    void StopGoTo();

    Ref<WayPoint> _wayPointBuffer;
    RoutineHandle _goToCor;
};
