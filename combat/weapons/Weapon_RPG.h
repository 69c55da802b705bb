#pragma once
// The rocket launcher: one rocket on the tube. Pressing leans the holder out; releasing launches the rocket
// from the tube's model, which hides until the next reload.
#include "combat/weapons/IWeaponIK.h"
#include "combat/weapons/IWeaponLookOutControl.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class Weapon_RPG : public Weapon, public IWeaponIK, public IWeaponLookOutControl, public IWeaponReloadable {
public:
    Ref<SceneObject> GrenadeView;  // the rocket on the launcher, in the launch pose
    ObjectTemplate GrenadeTemplate;  // the flying rocket

    Weapon_RPG();
    void OnActionStart() override;
    void OnActionEnd(bool canceled) override;
    void Reload() override;
    // Always reloaded whole.
    int Reload(int count) override { return 0; }
    bool Launching() const { return _shootAction.IsRunning(); }
    // The rocket launched last (empty once it exploded).
    SceneObject* LastRocket() const { return _lastRocket.Get(); }

private:
    Routine ShootIE();
    RoutineHandle _shootAction;
    Ref<SceneObject> _lastRocket;
};
