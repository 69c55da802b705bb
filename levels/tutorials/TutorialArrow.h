#pragma once
// An arrow sliding to and fro between two points, its motion shaped by a curve.
#include "platform/core/Assets.h"
#include "platform/core/Object.h"

class TutorialArrow : public SceneComponent {
public:
    Ref<Transform> Arrow, Point1, Point2;
    Curve MoveCurve = Curve::EaseInOut(0, 0, 1, 1);
    float MoveSpeed = 1;  // cycles per second
    float t = 0;          // phase, 0 to 1

    void Update() override;
};
