#pragma once
// The shotgun's pump slide: after a shot it slides back and forth once, raising events for the pump sounds.
#include "platform/core/Events.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class ShotgunPump : public SceneComponent {
public:
    Vector3 OriginPos;
    Vector3 SlideOffset;
    float StartDelay = 0.1f;
    float SlideTime = 0.2f;  // out and back together
    SceneEvent<> StartActionEvent;
    SceneEvent<> MidActionEvent;
    SceneEvent<> EndActionEvent;

    void Awake() override { OriginPos = transform()->localPosition(); }
    void Action() { Action(StartDelay); }
    void Action(float delay);
    void CancelAction();
    bool IsActing() const { return _actionCor.IsRunning(); }

private:
    Routine ActionIE(float delay);
    RoutineHandle _actionCor;
};
