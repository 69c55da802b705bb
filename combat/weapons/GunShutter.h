#pragma once
// A pistol's slide: thrown open by each shot, it slides shut over the shot interval.
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class GunShutter : public SceneComponent {
public:
    float ShotDelay = 0.1f;
    Vector3 OpenPosition;
    Vector3 ClosedPosition;
    RoutineHandle shutterMove;

    void OnShoot();

private:
    Routine ShutterMoveIE();
};
