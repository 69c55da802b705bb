#pragma once
// An eased follower: moves toward Target + Offset each frame. Enemies aim along one.
#include <memory>

#include "platform/core/Object.h"

class FollowTarget : public SceneComponent {
public:
    Ref<Transform> Target;
    Vector3 Offset;
    float FollowSpeed = 5;

    void Update() override;

private:
    // Where the ease came to rest (a step that would not move it), and what that step was worked out from.
    // The target's token is held, so no other target can take its place unseen; empty while moving.
    uint64_t _restTarget = 0;
    Vector3 _restOffset;
    float _restStep = 0;
    uint64_t _selfCount = 0, _targetCount = 0;
};
