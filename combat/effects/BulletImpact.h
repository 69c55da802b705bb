#pragma once
// An impact effect that removes itself after its lifetime (or, kept for reuse, switches itself off).
#include "platform/core/Routine.h"

class BulletImpact : public SceneComponent {
public:
    float Lifetime = 1;
    bool ReturnsWhenDone = false;  // switched off instead of destroyed, to be placed again
    // An effect built ahead and first placed by Restart already lives when its Start comes.
    void Start() override {
        if (!_life.IsRunning()) _life = StartRoutine(LifeIE());
    }
    // A new life for an effect placed again (one still playing gives up what was left of its old one).
    void Restart() {
        if (_life.IsRunning()) StopRoutine(_life);
        _life = StartRoutine(LifeIE());
    }
    // A reused effect's particles start again from nothing, as a new one's would.
    static void ClearParticles(Transform* root);

private:
    Routine LifeIE();
    RoutineHandle _life;
};
