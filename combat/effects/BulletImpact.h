#pragma once
// An impact effect that removes itself after its lifetime.
#include "platform/core/Routine.h"

class BulletImpact : public SceneComponent {
public:
    float Lifetime = 1;
    void Start() override { StartRoutine(LifeIE()); }

private:
    Routine LifeIE();
};
