/*
 * Ends an effect once its lifetime has passed, and wipes particles before reuse.
 */
#include "combat/effects/BulletImpact.h"

#include "platform/core/Time.h"
#include "platform/render/Rendering.h"

void BulletImpact::ClearParticles(Transform* root) {
    // False stops this system alone; the recursion below reaches the children, including those
    // under objects without particles.
    if (auto* p = root->gameObject()->GetComponent<ParticleSystem>())
        p->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    for (Transform* c : root->children()) ClearParticles(c);
}

Routine BulletImpact::LifeIE() {
    float t = 0;
    while (true) {
        t += Time::deltaTime();
        if (t >= Lifetime) break;
        co_await Wait::NextFrame();
    }
    if (ReturnsWhenDone) gameObject()->SetActive(false);
    else Destroy(gameObject());
}
