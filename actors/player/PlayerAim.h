#pragma once
// Pulls a look-at point toward a target after the animation step.
#include "platform/core/Object.h"

class PlayerAim : public SceneComponent {
public:
    Ref<Transform> PlayerLookAt;
    Ref<Transform> CurrentTarget;
    float Damping = 5;

    void SetTarget(Transform* target) { CurrentTarget = target; }
    void LateUpdate() override;
};
