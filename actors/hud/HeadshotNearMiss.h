#pragma once
// Fades the headshot banner in, holds it, and fades it out; a new show restarts from transparent.
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Ui.h"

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
