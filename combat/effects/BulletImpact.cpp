#include "combat/effects/BulletImpact.h"

#include "platform/core/Time.h"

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
