#pragma once
// Keeps its object turned as Target is turned, whatever its parent transform does.
#include "platform/core/Object.h"

class TestRotation : public SceneComponent {
public:
    Ref<Transform> Parent;
    Ref<Transform> Target;

    void Update() override {
        if (!Parent || !Target) return;
        transform()->SetLocalRotation(Quaternion::Inverse(Parent->rotation()) * Target->rotation());
    }
};
