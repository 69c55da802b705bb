#pragma once
// A vehicle someone can ride: where the camera goes and where the riders sit (the player at the first).
#include <vector>

#include "platform/core/Object.h"

class TransportBase : public SceneComponent {
public:
    Ref<Transform> CameraPoint;
    std::vector<Ref<Transform>> SitPositions;
};
