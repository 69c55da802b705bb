/*
 * Looks up the object's spline point and its spline lazily and keeps both for later calls.
 */
#include "characters/WayPoint.h"

#include "platform/animation/Spline.h"

void WayPoint::Awake() { FindSpline(); }

void WayPoint::FindSpline() const {
    // Only a found point ends the search; a miss is looked up again on the next call.
    if (_splinePoint) return;
    _splinePoint = GetComponent<BezierPoint>();
    _spline = _splinePoint ? _splinePoint->spline() : nullptr;
}

BezierPoint* WayPoint::SplinePoint() const {
    FindSpline();
    return _splinePoint.Get();
}

BezierSpline* WayPoint::Spline() const {
    FindSpline();
    return _spline.Get();
}
