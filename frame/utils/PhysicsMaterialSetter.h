#pragma once
// Gives every collider of a tree one physics material.
#include <memory>

#include "platform/physics/Physics.h"

class PhysicsMaterialSetter : public SceneComponent {
public:
    Ref<Transform> Parent;
    std::shared_ptr<PhysicMaterial> Mat;

    void SetPhysicsMaterial() {
        if (!Parent) return;
        for (Collider* c : Parent->gameObject()->GetComponentsInChildren<Collider>(false)) c->sharedMaterial = Mat;
    }
};
