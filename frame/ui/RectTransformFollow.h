#pragma once
// Keeps a UI element on another element, or on the screen point of a world transform seen by the main camera.
#include "platform/core/Object.h"

class RectTransform;

class RectTransformFollow : public SceneComponent {
public:
    Ref<RectTransform> Target;
    bool UseWorldTarget = false;
    Ref<Transform> WorldTarget;
    void Awake() override;
    void LateUpdate() override;

private:
    Ref<RectTransform> _rectTransform;
};
