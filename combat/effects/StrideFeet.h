#pragma once
// Lifts a walking character's foot cast points in turn, for rigs whose legs carry no animation: each foot
// that comes down again touches the ground and plays its step (FootstepsSound). A character standing
// still keeps both feet down, so it plays nothing.
#include <vector>

#include "platform/core/Object.h"

class StrideFeet : public SceneComponent {
    // The character's change count + 1 at the last update that found it standing and set both feet down, 0
    // after one that found it walking. First on the component, so that the still check reads one line of it.
    uint64_t _stillAt = 0;

public:
    // The points lifted, in stride order; their local positions at creation are the feet on the ground.
    std::vector<Ref<Transform>> Feet;
    float StrideLength = 1.1f;  // metres walked per step
    float LiftHeight = 0.3f;

    void Awake() override;
    void Update() override;

    float Phase() const { return _phase; }

private:
    std::vector<Vector3> _rest;
    Vector3 _lastPosition;
    float _phase = 0;
};
