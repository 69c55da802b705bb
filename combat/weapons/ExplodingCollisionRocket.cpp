#include "combat/weapons/ExplodingCollisionRocket.h"

Routine ExplodingCollisionRocket::TimerIE() {
    co_await Wait::Seconds(DestroyAfterSeconds);
    Explosion();
}

void ExplodingCollisionRocket::OnContact(const Collision&) {
    if (auto* c = GetComponent<Collider>()) c->SetEnabled(false);
    Explosion();
}

void ExplodingCollisionRocket::Explosion() {
    // Several contacts can arrive in one physics step before the rocket is gone: it blows up once.
    if (_exploded) return;
    _exploded = true;
    Transform* point = ExplosionPoint ? ExplosionPoint.Get() : transform();
    if (ExplosionTemplate.IsValid())
        if (SceneObject* fx = Instantiate(ExplosionTemplate, point->position(), point->rotation())) Destroy(fx, 3);
    ExplodingCollision::Explosion(point->position());
    Destroy(gameObject());
}
