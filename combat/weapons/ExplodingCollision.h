#pragma once
// A body that blows up on contact: area damage around it, a camera shake. Every contact explodes again.
#include "platform/core/Events.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

class ExplodingCollision : public SceneComponent {
public:
    float ExplosionRadius = 5;
    float ExplosionForce = 2;
    float ExplosionDamage = 200;
    SceneEvent<> ExplosionEvent;

    void OnCollisionEnter(const Collision& collision) override { OnContact(collision); }
    virtual void OnContact(const Collision& collision) { Explosion(); }
    virtual void Explosion();
    virtual void Explosion(Vector3 position);
};
