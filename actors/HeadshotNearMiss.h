#pragma once
// Fades the headshot banner in, holds it, and fades it out; a new show restarts from transparent.
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class HeadshotNearMiss : public SceneComponent {
public:
    Ref<CanvasGroup> Target;
    float Duration = 1;
    float dampVelocity = 0;

    void Show();

private:
    Routine ShowIE();
    RoutineHandle _routine;
};
