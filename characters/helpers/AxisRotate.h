#pragma once
// Spins its object about its own axes, in degrees per second.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

class AxisRotate : public SceneComponent {
public:
    Vector3 Rotation;

    void Update() override { transform()->Rotate(Rotation * Time::deltaTime()); }
};
