#pragma once
// The locomotion contract of a character: walk to a way point or a position, declare arrival, stop.
#include "characters/WayPoint.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class Humanoid;

class HumanoidMotion : public SceneComponent {
public:
    Ref<Humanoid> Owner;
    Ref<WayPoint> Target;
    bool IsDestination = true;
    bool IsMoving = false;
    bool IsStoping = false;
    SceneEvent<> MoveEvent;
    SceneEvent<> DestinationEvent;
    SceneEvent<> TeleportEvent;

    virtual void MoveToPoint(WayPoint* wayPoint) {}
    virtual void MoveToPoint(Vector3 position) {}
    virtual void TeleportToPoint(WayPoint* wayPoint) {}
    virtual void ForceStop() {}
    virtual void Enable() {}
    virtual void Disable() {}
};
