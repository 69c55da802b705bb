#pragma once
// A door that slides between two local positions, easing toward its target state (0 open, 1 closed).
#include "platform/core/Object.h"

class GarageDoor : public SceneComponent {
public:
    Vector3 Closed, Open;
    float MoveSpeed = 1;
    float State = 0;
    float currentState = 0;

    void Start() override { currentState = State; }
    void Update() override;
    void SetState(float f) { State = f; }
};
