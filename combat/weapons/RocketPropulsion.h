#pragma once
// Flies the rocket straight along its forward direction at a fixed speed, without gravity.
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

class RocketPropulsion : public SceneComponent {
public:
    float Speed = 30;
    void FixedUpdate() override {
        if (auto* body = GetComponent<Rigidbody>()) body->SetVelocity(transform()->forward() * Speed);
    }
};
