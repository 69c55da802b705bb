#pragma once
// The player slides to an open case, drops the weapon of one slot and takes the case's weapon into it,
// then slides back and plays on. An objective met when the scene is over.
#include "frame/player/PlayerEquipmentData.h"
#include "levels/ICondition.h"
#include "levels/cutpoints/CutPoint.h"

class Animator;
class Weapon;

class CutPoint_TakeWeaponFromCase : public CutPoint, public ICondition {
public:
    PlayerEquipmentData::SlotTypes TargetSlot = PlayerEquipmentData::SlotTypes::MainSlot;
    Ref<Animator> Case;
    Ref<Weapon> WeaponInCase;
    Ref<Transform> StartCameraPoint, OpenCameraPoint;
    SceneEvent<> TakeEvent, EndEvent;
    float _playerPositionTransitSpeed = 4;
    bool _dropped = false, _isTaken = false, _endAction = false, _end = false;

    void Start() override;
    void OnPlayerEnter() override;
    int GetTargetSlotIndex() const { return SlotIndexOf(TargetSlot); }
    // The inventory index a slot type takes: the shotgun's second slot, the first for every other.
    static int SlotIndexOf(PlayerEquipmentData::SlotTypes slot) { return slot == PlayerEquipmentData::SlotTypes::ShotgunSlot ? 1 : 0; }
    void OnAnimatorEvent(const std::string& key);

    bool IsComplete() const override { return _end; }
    float GetProgress() const override { return _end ? 1.0f : 0.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

private:
    Routine TakeIE();
    Routine Slide(Vector3 from, bool in);
};
