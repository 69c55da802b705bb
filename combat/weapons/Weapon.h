#pragma once
// Every weapon a character can hold. The base keeps what all share (trigger protocol, grip notifications,
// animation hints, the shot notification); what a kind can do beyond that it says through the capability
// interfaces it implements (IWeaponIK, IWeaponReloadable, ...), asked for with dynamic_cast.
#include <string>

#include "characters/Item.h"
#include "platform/core/Events.h"

class Weapon : public InventorySystem::Item {
public:
    enum class WeaponType { Empty = 0, Rifle = 1, Throwing = 2, UsageItem = 3 };

    bool IsShooting = false;
    bool ActionActive = false;
    WeaponType Type = WeaponType::Rifle;
    int HoldDirection = 0;
    int RecoilType = 0;
    float RecoilPower = 1;
    float RecoilPumpHeight = 0;
    float RecoilPumpMax = 0;
    bool WeaponOnStand = false;
    bool LeftHanded = false;
    std::string OwnerID;
    SceneEvent<> ShootEvent;
    SceneEvent<> GripEvent;
    SceneEvent<> UnGripEvent;

    void ActionStart();
    void ActionPress();
    void ActionEnd(bool canceled);
    void Grip();
    void UnGrip();

    virtual void OnActionStart() {}
    virtual void OnActionPress() {}
    virtual void OnActionEnd(bool canceled) {}
    virtual void OnGrip() {}
    virtual void OnUnGrip() {}
};
