#pragma once
// The base's dog, walked in straight lines to given points by a scripted scene.
#include "platform/animation/Animation.h"
#include "platform/core/Routine.h"

class DogBot : public SceneComponent {
public:
    Ref<Animator> GetAnimator;
    float MoveSpeed = 2;
    SceneEvent<> DestinationEvent;

    bool IsMoving() const { return _isMoving; }
    void GoTo(Transform* point);

    void Update() override;

private:
    Routine MoveIE();
    bool _isMoving = false;
    RoutineHandle _moveCor;
    Ref<Transform> _targetPoint;
};
