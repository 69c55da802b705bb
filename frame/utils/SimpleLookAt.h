#pragma once
// Keeps its object turned toward a target, after the frame's updates have moved both.
#include "platform/core/Object.h"

class SimpleLookAt : public SceneComponent {
public:
    Ref<Transform> Target;
    void LateUpdate() override {
        if (Transform* t = Target.Get()) transform()->LookAt(t->position());
    }
};
