#pragma once
// One noise shake per shot of the player's weapons, while its object is active.
#include "actors/cameras/ShakeParams.h"
#include "platform/core/Object.h"

class GameCamera;

class MainCameraGunShake : public SceneComponent {
public:
    Ref<GameCamera> Camera;
    ShakeParams shakeParams;

    void Start() override;
    void SingleShot();
};
