#pragma once
// Walks the character along the Bezier spline its target way point lies on: straight to the nearest point
// of the curve, then along it to the way point, turning with the curve. Moves the transform directly.
#include "characters/HumanoidMotion.h"
#include "platform/core/Routine.h"

class HumanoidMotionSpline : public HumanoidMotion {
public:
    float MoveSpeed = 10;
    float RotationSpeed = 10;
    float StoppingDistance = 1;

    WayPoint* LastTarget() const { return _lastTarget.Get(); }

    void Update() override;

    void MoveToPoint(WayPoint* wayPoint) override;
    void MoveToPoint(Vector3 position) override;
    void ForceStop() override;

private:
    Routine WayPointWalkIE(Ref<WayPoint> wayPoint);
    Routine SplineWalkIE(Ref<WayPoint> wayPoint, bool startWait);
    Routine StraightWalkIE(Vector3 position, float speed);
    bool AnimatorReadyToWalk() const;
    void Turn(Quaternion target, float dt);

    Ref<WayPoint> _lastTarget;
};
