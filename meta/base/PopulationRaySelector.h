#pragma once
// A tap on an inhabitant makes the base camera follow it; a tap on empty ground stops following. A tap
// that turns into a pinch changes nothing.
#include "meta/base/IsoCameraMover.h"

class PopulationRaySelector : public SceneComponent {
public:
    Ref<IsoCameraMover> CameraMover;
    int CastMask = LayerMask::DefaultRaycastLayers;

    void Update() override;

private:
    Ref<Transform> _hitTransform;
    bool _pending = false;  // a finger went down on this tap (over something or over nothing)
};
