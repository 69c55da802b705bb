#pragma once
// The player drops the weapon of a slot, picks one up from the floor into that slot and walks on.
#include "levels/cutpoints/CutPoint.h"

class Weapon;
class WayPoint;

class GetWeaponOnFloorCutScene : public CutPoint {
public:
    Ref<Weapon> TargetWeapon;
    Ref<Transform> TargetWeaponDropPoint;
    int TargetSlot = 1;
    Ref<WayPoint> NextWaypoint;
    SceneEvent<> StartEvent, EndEvent;
    bool _end = false;

    void OnPlayerEnter() override;
    void OnAnimatorEvent(const std::string& key);
    // Flies the floor weapon to its drop point in half a second (scene-bound).
    void MoveWeaponToDropPoint();

private:
    Routine PickupIE();
    Routine MoveIE();
    bool _taken = false;
};
