#pragma once
// Spins its object about its own axes, in degrees per second.
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Time.h"

class AxisRotate : public SceneComponent {
public:
    Vector3 Rotation;

    void Update() override { transform()->Rotate(Rotation * Time::deltaTime()); }
};
