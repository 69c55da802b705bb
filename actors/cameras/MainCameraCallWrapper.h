#pragma once
// Two level-camera calls for scene bindings.
#include "platform/core/Object.h"

class MainCameraCallWrapper : public SceneComponent {
public:
    float FlyTime = 1;
    float ReturnTime = 0;

    void SetTargetTimeAndReturn(Transform* target);
    void SetTarget(Transform* target);
};
