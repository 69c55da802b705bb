#pragma once
// The spinning barrels of a rotary gun: each shot turns them one barrel on in one shot interval, then they
// coast to a stop over StopTime with their whirr fading.
#include "combat/weapons/Weapon_Rifle.h"
#include "platform/audio/Audio.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class BarrelRotator : public SceneComponent {
public:
    Ref<Weapon_Rifle> OwnerWeapon;
    int TrunksCount = 6;
    float RotateTime = 0.066f;
    float StopTime = 5;
    float Angle = 0;
    Quaternion _originalRotation;
    float _trunkStepAngle = 60;
    RoutineHandle _action;
    Ref<AudioSource> BarrelSound;

    void Awake() override;
    void Start() override;
    void NextTrunk();
    bool Spinning() const { return _action.IsRunning(); }

private:
    Routine NextTrunkIE();
    void Turn();
};
