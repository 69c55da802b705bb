#pragma once
// An impact effect that removes itself after its lifetime (or, kept for reuse, switches itself off).
#include "platform/core/Routine.h"

class BulletImpact : public SceneComponent {
public:
    float Lifetime = 1;
    bool ReturnsWhenDone = false;  // switched off instead of destroyed, to be placed again
    void Start() override { StartRoutine(LifeIE()); }
    // A new life for an effect placed again.
    void Restart() { StartRoutine(LifeIE()); }
    // A reused effect's particles start again from nothing, as a new one's would.
    static void ClearParticles(Transform* root);

private:
    Routine LifeIE();
};
