#pragma once
// A pair of camera offsets: the resting view and the shooting view. Each offset transform's local position
// is the offset from the player's anchor in world axes; its forward is the view direction.
#include "platform/core/Object.h"

class CameraTarget;

class CameraOffsetContainer : public SceneComponent {
public:
    Ref<CameraTarget> Target;
    Ref<Transform> DefaultOffset;
    Ref<Transform> ShootOffset;

    void SetThisOffset();
    // Gives this pair to the CameraTarget under the level's player; nothing when either is missing.
    void SetToPlayer();

    // Turns both offsets about the world up axis through this container by angle degrees.
    void TurnOffsets(float angle);
    // Turns a transform about the world up axis through a point.
    static void RotateAroundUp(Transform* t, Vector3 point, float angle);
};
