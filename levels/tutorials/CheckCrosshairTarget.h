#pragma once
// Completes once the crosshair rests on a given object (a ray from the main camera through the crosshair),
// and only while the crosshair is on screen.
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class RectTransform;

class CheckCrosshairTarget : public SceneComponent {
public:
    Ref<RectTransform> Crosshair;
    Ref<Transform> Target;
    SceneEvent<> OnComplete;
    bool IsComplete = false;

    void Update() override;
};
