#pragma once
// Cubic Bezier splines. A BezierSpline's points are the BezierPoint components on its child objects, in
// sibling order; each point carries a left handle (toward the previous point) and a right handle (toward
// the next). t runs from 0 to 1 over the whole spline, each segment taking an equal share.
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

// The curve itself, in world space: what the components build and query.
class BezierCurve {
public:
    struct Node {
        Vector3 position, left, right;  // world positions of the point and its handles
        Vector3 up{0, 1, 0};
    };

    BezierCurve() = default;
    BezierCurve(std::vector<Node> nodes, bool closed);

    int PointCount() const { return static_cast<int>(_nodes.size()); }
    int SegmentCount() const;
    bool closed() const { return _closed; }
    const std::vector<Node>& nodes() const { return _nodes; }

    Vector3 GetPoint(float t) const;
    // Derivative with respect to t over the whole spline.
    Vector3 GetVelocity(float t) const;
    Vector3 GetTangent(float t) const;  // unit
    // Unit, at right angles to the tangent, leaning toward the points' up vectors.
    Vector3 GetNormal(float t) const;

    float Length() const;
    // Arc length between two t values (order does not matter).
    float GetLength(float fromT, float toT) const;
    // Polyline estimate with the given number of samples.
    float GetLengthApproximately(float fromT, float toT, int samples = 50) const;

    // Nearest point: `resolution` samples over the whole spline, then `refinement` passes narrowing the
    // window around the best sample by four each time.
    Vector3 FindNearestPointTo(Vector3 point, float& t, float resolution = 100, int refinement = 7) const;
    // Moves t by an arc length (negative goes back). An open spline stops at its ends; a closed one wraps.
    Vector3 MoveAlongSpline(float& t, float deltaDistance, int accuracy = 3) const;

    // The t of point i.
    float PointT(int index) const;

private:
    struct Seg {
        int index;
        float u;
    };
    Seg Locate(float t) const;
    void Controls(int seg, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const;
    float SegmentSpeed(int seg, float u) const;
    float SegmentArc(int seg, float u0, float u1) const;
    float ArcFromStart(float t) const;  // t within [0, 1]
    float TAtArc(float s) const;        // s within [0, Length()]
    void BuildTable();

    friend class BezierSpline;  // refills its kept curve in place
    std::vector<Node> _nodes;
    bool _closed = false;
    std::vector<float> _table;  // cumulative arc length at each segment start, plus the total
};

class BezierSpline;

class BezierPoint : public SceneComponent {
public:
    enum class HandleMode { Free, Aligned, Mirrored };
    HandleMode handleMode = HandleMode::Mirrored;

    // The spline on the parent object (points know their spline).
    BezierSpline* spline() const;
    int index() const;
    float NormalizedT() const;

    Vector3 position() const;
    void SetPosition(Vector3 world);
    // Handles are kept in the point's local space, so they move and turn with it.
    Vector3 leftHandlePosition() const;
    Vector3 rightHandlePosition() const;
    void SetLeftHandlePosition(Vector3 world);
    void SetRightHandlePosition(Vector3 world);
    Vector3 leftHandleLocal() const { return _left; }
    Vector3 rightHandleLocal() const { return _right; }

private:
    Vector3 _left{-1, 0, 0};
    Vector3 _right{1, 0, 0};
};

class BezierSpline : public SceneComponent {
public:
    bool loop = false;  // closed: the last point joins the first

    int Count() const;
    BezierPoint* At(int index) const;
    std::vector<BezierPoint*> Points() const;
    // A new point on a child object at the end (or before `index`).
    BezierPoint* AddPoint(Vector3 worldPosition, int index = -1);
    // Sets smooth handles through the points (a third of the distance to the neighbours).
    void AutoConstructSpline();

    // The curve in world space. It is kept and rebuilt only when a point, a handle or `loop` changed since
    // the last call, so the queries below cost no allocation; copy it to hold it across such a change.
    const BezierCurve& Curve() const;

    Vector3 GetPoint(float t) const { return Curve().GetPoint(t); }
    Vector3 GetTangent(float t) const { return Curve().GetTangent(t); }
    Vector3 GetNormal(float t) const { return Curve().GetNormal(t); }
    float Length() const { return Curve().Length(); }
    float GetLength(float fromT, float toT) const { return Curve().GetLength(fromT, toT); }
    float GetLengthApproximately(float fromT, float toT, int samples = 50) const {
        return Curve().GetLengthApproximately(fromT, toT, samples);
    }
    Vector3 FindNearestPointTo(Vector3 point, float& t, float resolution = 100, int refinement = 7) const {
        return Curve().FindNearestPointTo(point, t, resolution, refinement);
    }
    Vector3 MoveAlongSpline(float& t, float deltaDistance, int accuracy = 3) const {
        return Curve().MoveAlongSpline(t, deltaDistance, accuracy);
    }

private:
    mutable BezierCurve _curve;
};

// Moves its object along a spline at a speed in metres per second.
class BezierWalker : public SceneComponent {
public:
    enum class TravelMode { Once, Loop, PingPong };

    Ref<BezierSpline> spline;
    float speed = 5.0f;
    TravelMode travelMode = TravelMode::Once;
    bool lookForward = true;
    bool movingForward = true;
    // Raised on reaching the end (each end for ping-pong, each lap for a loop).
    SceneEvent<> onPathCompleted;

    float NormalizedT() const { return _t; }
    void SetNormalizedT(float t);
    void SetSpline(BezierSpline* s) { spline = s; }

    void Update() override;

private:
    float _t = 0;
    bool _done = false;
};
