/*
 * Adds up frame time until Lifetime is reached, then destroys the object.
 */
#include "combat/BulletImpact.h"

#include "platform/Time.h"

Routine BulletImpact::LifeIE() {
    float t = 0;
    while (true) {
        t += Time::deltaTime();
        if (t >= Lifetime) break;
        co_await Wait::NextFrame();
    }
    Destroy(gameObject());
}
