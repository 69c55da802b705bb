#pragma once
// A plain chase camera behind and above the player, looking at it.
#include "platform/core/Object.h"

class PlayerCamera : public SceneComponent {
public:
    PlayerCamera() { lateOrder = 100; }

    Ref<Transform> Player;
    Vector3 Offset{0, 4, 8};  // x unused

    void LateUpdate() override;
};
