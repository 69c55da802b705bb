#pragma once
// A dog walked in a straight line to a given point by a scripted scene; it says when it has arrived.
#include "platform/animation/Animation.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class DogBot : public SceneComponent {
public:
    Ref<Animator> GetAnimator;
    float MoveSpeed = 2;
    SceneEvent<> DestinationEvent;

    bool IsMoving() const { return _isMoving; }
    void GoTo(Transform* point);

private:
    Routine MoveIE();
    bool _isMoving = false;
    RoutineHandle _moveCor;
    Ref<Transform> _targetPoint;
};
