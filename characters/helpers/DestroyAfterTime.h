#pragma once
// Removes its object a while after creation (spent effects, shells, debris).
#include "platform/core/Object.h"

class DestroyAfterTime : public SceneComponent {
public:
    float Time = 5;

    void Awake() override { ::Destroy(gameObject(), Time); }
};
