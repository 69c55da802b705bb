/*
 * Draws a two-point world-space line for a shot, then a routine counts frame time and destroys the
 * whole object once Lifetime is reached.
 */
#include "combat/effects/BulletTracer.h"

#include "platform/core/Time.h"

void BulletTracer::InitTracer(Vector3 origin, Vector3 destination) {
    if (LineRenderer* line = Tracer.Get()) {
        line->useWorldSpace = true;
        line->SetPositionCount(2);
        line->SetPosition(0, origin);
        line->SetPosition(1, destination);
    }
    StartRoutine(IETracerLife());
}

Routine BulletTracer::IETracerLife() {
    float t = 0;
    while (true) {
        t += Time::deltaTime();
        if (t >= Lifetime) break;
        co_await Wait::NextFrame();
    }
    Destroy(gameObject());
}
