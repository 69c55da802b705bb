#pragma once
// While Shake is set, adds one noise shake each frame (a car ride).
#include "actors/cameras/ShakeParams.h"
#include "platform/core/Object.h"

class MainCameraCarShake : public SceneComponent {
public:
    bool Shake = false;
    ShakeParams shakeParams;

    void Update() override;
};
