#pragma once
// A line from the muzzle to the hit that disappears after its lifetime.
#include "platform/core/Routine.h"
#include "platform/render/Rendering.h"

class BulletTracer : public SceneComponent {
public:
    Ref<LineRenderer> Tracer;
    float Lifetime = 0.05f;

    virtual void InitTracer(Vector3 origin, Vector3 destination);

protected:
    virtual Routine IETracerLife();
};
