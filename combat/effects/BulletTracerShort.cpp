/*
 * Flies a streak of random width and length from the origin towards the destination. InitTracer
 * lays the line along local z and turns the object to the shot, so the routine only has to move
 * the transform, and it destroys the object on arrival.
 */
#include "combat/effects/BulletTracerShort.h"

#include <algorithm>

#include "platform/core/Time.h"

void BulletTracerShort::InitTracer(Vector3 origin, Vector3 destination) {
    _destinationPoint = destination;
    const float w = Random::Range(MinWidth, MaxWidth);
    // The integer range leaves out 3, so one streak in three takes the first length range.
    const float l = Random::Range(0, 3) == 1 ? Random::Range(MinLength1, MaxLength1) : Random::Range(MinLength2, MaxLength2);
    _length = l;
    if (LineRenderer* line = Tracer.Get()) {
        line->useWorldSpace = false;
        line->SetPositionCount(2);
        line->SetPosition(0, Vector3{});
        line->SetPosition(1, Vector3{0, 0, l});
        line->SetWidth(w, w);
    }
    transform()->SetPosition(origin);
    Vector3 d = destination - origin;
    if (d.magnitude() > 0.00001f) transform()->SetRotation(Quaternion::LookRotation(d));
    StartRoutine(IETracerLife());
}

Routine BulletTracerShort::IETracerLife() {
    Transform* t = transform();
    // A destination nearer than the streak is long would put the end behind the muzzle and fly it backward:
    // the tail then stays where it starts.
    const float room = (_destinationPoint - t->position()).magnitude();
    // A streak of 2 fired at 50 stops its tail at 48; fired at 1, it ends where it began.
    const Vector3 end = _destinationPoint - t->forward() * std::min(_length, room);
    Vector3 p = t->position();
    while (true) {
        if ((p - end).magnitude() < 0.00001f) break;
        p = Vector3::MoveTowards(p, end, Time::deltaTime() * MoveSpeed);
        t->SetPosition(p);
        co_await Wait::NextFrame();
    }
    Destroy(gameObject());
}
