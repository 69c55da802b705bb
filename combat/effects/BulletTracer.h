#pragma once
// A line from the muzzle to the hit that disappears after its lifetime.
#include "combat/effects/TracerLine.h"
#include "platform/core/Routine.h"

class BulletTracer : public SceneComponent {
public:
    Ref<TracerLine> Tracer;
    float Lifetime = 0.05f;

    virtual void InitTracer(Vector3 origin, Vector3 destination);

protected:
    virtual Routine IETracerLife();
};
