#pragma once
// Stretches a line image from this object to a target transform, in the canvas plane.
#include "platform/core/Object.h"

class RectTransform;

class LineConnectorView : public SceneComponent {
public:
    Ref<RectTransform> View;  // the line; its pivot goes to its left end
    Ref<Transform> Target;
    void SetLinePoints(Transform* target);
    void LateUpdate() override;
};
