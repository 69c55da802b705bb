#pragma once
// A door that turns toward its opened or closed local rotation, easing.
#include "platform/core/Object.h"

class SimpleDoor : public SceneComponent {
public:
    float TransitionSpeed = 2;
    Vector3 OpenedRotation, ClosedRotation, TargetRotation;

    void Start() override { TargetRotation = transform()->localEulerAngles(); }
    void Update() override;
    void Open() { TargetRotation = OpenedRotation; }
    void Close() { TargetRotation = ClosedRotation; }
};
