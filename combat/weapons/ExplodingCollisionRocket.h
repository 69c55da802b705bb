#pragma once
// The launcher's rocket: explodes on its first contact or after a fixed time, leaves an explosion effect
// and is gone.
#include "combat/weapons/ExplodingCollision.h"
#include "platform/core/Routine.h"

class ExplodingCollisionRocket : public ExplodingCollision {
public:
    ObjectTemplate ExplosionTemplate;
    float DestroyAfterSeconds = 4;
    Ref<Transform> ExplosionPoint;

    void Start() override { StartRoutine(TimerIE()); }
    void OnContact(const Collision& collision) override;
    void Explosion() override;
    using ExplodingCollision::Explosion;
    bool Exploded() const { return _exploded; }

private:
    Routine TimerIE();
    bool _exploded = false;
};
