#pragma once
// One stop of a level's route: its position and forward are the walk target and the final facing.
#include "platform/core/Object.h"

class Shelter;
class BezierSpline;
class BezierPoint;

class WayPoint : public SceneComponent {
public:
    // The cover spot of this point; set by the shelter itself or created on arrival.
    Ref<Shelter> ChildShelter;

    // The spline point on this object and the spline it belongs to, or none. Taken at creation; a point
    // added to the object later is still found on first use.
    BezierSpline* Spline() const;
    BezierPoint* SplinePoint() const;

    void Awake() override;

private:
    void FindSpline() const;

    mutable Ref<BezierPoint> _splinePoint;
    mutable Ref<BezierSpline> _spline;
};
