#pragma once
// Kicks a moving part of the mount back at every shot of the stand's weapon and lets it return.
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class WeaponStandRecoil : public SceneComponent {
public:
    Ref<Transform> MovingPart;
    Vector3 RecoilLocalOffset{0, 0, -1};
    float RecoilSpeed = 2;
    float ReturnSpeed = 5;
    bool WorldOffset = true;

    void Awake() override;
    void Recoil();
    bool Kicking() const { return _actionCor.IsRunning(); }

private:
    Routine RecoilIE();
    Vector3 _originalPosition;
    RoutineHandle _actionCor;
};
