#pragma once
// An eased follower: moves toward Target + Offset each frame. Enemies aim along one.
#include "platform/core/Object.h"

class FollowTarget : public SceneComponent {
public:
    Ref<Transform> Target;
    Vector3 Offset;
    float FollowSpeed = 5;

    void Update() override;
};
