#pragma once
// Turns an offset pair about the world up axis through a point; bound in the scene.
#include "platform/core/Object.h"

class CameraOffestRotator : public SceneComponent {
public:
    Ref<Transform> DefaultOffset;
    Ref<Transform> ShootOffset;
    Ref<Transform> RotateAround;
    float RotateAngle = 0;

    void RotateOffset();
};
