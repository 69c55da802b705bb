/*
 * Evaluates cubic Bezier curves and moves objects along them at a steady speed. BezierSpline
 * gathers its child points into a kept BezierCurve, which splits t into equal shares per segment
 * and holds a table of cumulative arc lengths. Distance queries go from t to arc length through
 * that table plus numerical integration, and back again through a root search. BezierWalker uses
 * this each update to turn speed into a new t, then places and turns its object. The table must be
 * rebuilt whenever nodes or the closed flag change, or lengths and movement no longer fit the
 * shape.
 */
#include "platform/animation/Spline.h"

#include <cmath>

#include "platform/core/Time.h"

namespace {

// Five-point Gauss-Legendre on [-1, 1].
constexpr float kGaussX[5] = {0.0f, -0.5384693101f, 0.5384693101f, -0.9061798459f, 0.9061798459f};
// Paired with kGaussX by index. The weights add up to 2, the width of [-1, 1], which is why
// SegmentArc multiplies by half the piece width.
constexpr float kGaussW[5] = {0.5688888889f, 0.4786286705f, 0.4786286705f, 0.2369268851f, 0.2369268851f};
constexpr int kArcPieces = 8;  // Gauss pieces per whole segment

Vector3 Bezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    float v = 1 - u;
    return p0 * (v * v * v) + p1 * (3 * v * v * u) + p2 * (3 * v * u * u) + p3 * (u * u * u);
}
// Derivative by the segment's own u; GetVelocity rescales it to t.
Vector3 BezierDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    float v = 1 - u;
    return (p1 - p0) * (3 * v * v) + (p2 - p1) * (6 * v * u) + (p3 - p2) * (3 * u * u);
}

// Exactly equal (Vector3's == allows a small distance, which would let slow drift go unseen).
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

// ---- BezierCurve

BezierCurve::BezierCurve(std::vector<Node> nodes, bool closed) : _nodes(std::move(nodes)), _closed(closed) {
    BuildTable();
}

// A closed curve has one more segment, from the last point back to the first, so two closed points
// give two segments. Zero is the signal the queries check before calling Locate or Controls.
int BezierCurve::SegmentCount() const {
    const int n = PointCount();
    if (n < 2) return 0;
    return _closed ? n : n - 1;
}

// Needs at least one segment. With four segments, t 0.6 becomes 2.4, so index 2 and u 0.4; t 1 has
// no segment of its own and maps to the end of the last one.
BezierCurve::Seg BezierCurve::Locate(float t) const {
    const int segs = SegmentCount();
    float x = Mathf::Clamp01(t) * static_cast<float>(segs);
    int i = static_cast<int>(std::floor(x));
    if (i >= segs) return {segs - 1, 1.0f};
    if (i < 0) return {0, 0.0f};
    return {i, x - static_cast<float>(i)};
}

void BezierCurve::Controls(int seg, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const {
    const Node& a = _nodes[static_cast<size_t>(seg)];
    // The remainder takes the closing segment's far end back to point 0.
    const Node& b = _nodes[static_cast<size_t>((seg + 1) % PointCount())];
    p0 = a.position;
    p1 = a.right;
    p2 = b.left;
    p3 = b.position;
}

Vector3 BezierCurve::GetPoint(float t) const {
    if (_nodes.empty()) return Vector3::zero();
    if (SegmentCount() == 0) return _nodes[0].position;
    Seg s = Locate(t);
    Vector3 p0, p1, p2, p3;
    Controls(s.index, p0, p1, p2, p3);
    return Bezier(p0, p1, p2, p3, s.u);
}

Vector3 BezierCurve::GetVelocity(float t) const {
    if (SegmentCount() == 0) return Vector3::zero();
    Seg s = Locate(t);
    Vector3 p0, p1, p2, p3;
    Controls(s.index, p0, p1, p2, p3);
    // Chain rule: u runs through 0 to 1 in 1/SegmentCount of t, so the rate by t is that many
    // times larger.
    return BezierDerivative(p0, p1, p2, p3, s.u) * static_cast<float>(SegmentCount());
}

Vector3 BezierCurve::GetTangent(float t) const {
    Vector3 v = GetVelocity(t);
    if (v.sqrMagnitude() < 1e-12f) {
        // A handle on its point: the direction is still defined by the neighbourhood.
        const float h = 1e-3f / static_cast<float>(std::max(1, SegmentCount()));
        // Steps a thousandth of a segment to each side; at t 0 or 1 the clamp makes it one-sided.
        v = GetPoint(std::min(1.0f, t + h)) - GetPoint(std::max(0.0f, t - h));
    }
    // Even the neighbourhood has no extent, as when all points coincide, so callers still receive
    // a unit vector.
    if (v.sqrMagnitude() < 1e-12f) return Vector3::forward();
    return v.normalized();
}

Vector3 BezierCurve::GetNormal(float t) const {
    Vector3 tangent = GetTangent(t);
    Vector3 up = Vector3::up();
    if (SegmentCount() > 0) {
        Seg s = Locate(t);
        const Node& a = _nodes[static_cast<size_t>(s.index)];
        const Node& b = _nodes[static_cast<size_t>((s.index + 1) % PointCount())];
        up = Vector3::LerpUnclamped(a.up, b.up, s.u);
    }
    // Removes the part of up that runs along the tangent. If up is parallel to it nothing is left,
    // and forward, then right, stand in; the tangent cannot be parallel to both.
    Vector3 n = up - tangent * Vector3::Dot(up, tangent);
    if (n.sqrMagnitude() < 1e-8f) n = Vector3::ProjectOnPlane(Vector3::forward(), tangent);
    if (n.sqrMagnitude() < 1e-8f) n = Vector3::ProjectOnPlane(Vector3::right(), tangent);
    return n.normalized();
}

float BezierCurve::SegmentSpeed(int seg, float u) const {
    Vector3 p0, p1, p2, p3;
    Controls(seg, p0, p1, p2, p3);
    return BezierDerivative(p0, p1, p2, p3, u).magnitude();
}

float BezierCurve::SegmentArc(int seg, float u0, float u1) const {
    if (u1 <= u0) return 0;
    Vector3 p0, p1, p2, p3;
    Controls(seg, p0, p1, p2, p3);
    // Shorter spans use fewer pieces at about the same density: u from 0 to 0.3 gives 2.4, rounded
    // up to 3 pieces of 0.1.
    const int pieces = std::max(1, static_cast<int>(std::ceil((u1 - u0) * kArcPieces)));
    const float h = (u1 - u0) / static_cast<float>(pieces);
    float sum = 0;
    for (int k = 0; k < pieces; ++k) {
        const float mid = u0 + h * (static_cast<float>(k) + 0.5f);
        for (int g = 0; g < 5; ++g)
            sum += kGaussW[g] * BezierDerivative(p0, p1, p2, p3, mid + kGaussX[g] * h * 0.5f).magnitude();
    }
    return sum * h * 0.5f;
}

// Segment lengths 2, 3 and 5 give the table 0, 2, 5, 10. Without segments it holds a single 0.
void BezierCurve::BuildTable() {
    const int segs = SegmentCount();
    _table.assign(static_cast<size_t>(segs) + 1, 0.0f);
    for (int i = 0; i < segs; ++i) _table[static_cast<size_t>(i) + 1] = _table[static_cast<size_t>(i)] + SegmentArc(i, 0, 1);
}

// A default-constructed curve has no table until BuildTable runs, hence the empty case.
float BezierCurve::Length() const { return _table.empty() ? 0.0f : _table.back(); }

float BezierCurve::ArcFromStart(float t) const {
    if (SegmentCount() == 0) return 0;
    Seg s = Locate(t);
    return _table[static_cast<size_t>(s.index)] + SegmentArc(s.index, 0, s.u);
}

float BezierCurve::TAtArc(float s) const {
    const int segs = SegmentCount();
    if (segs == 0 || s <= 0) return 0;
    if (s >= Length()) return 1;
    // Finds the last segment starting at or before s. With the table 0, 2, 5, 10 and s 6, that is
    // segment 2 with local 1 and a first guess of u 0.2.
    int i = static_cast<int>(std::upper_bound(_table.begin(), _table.end(), s) - _table.begin()) - 1;
    i = Mathf::Clamp(i, 0, segs - 1);
    const float local = s - _table[static_cast<size_t>(i)];
    const float segLen = _table[static_cast<size_t>(i) + 1] - _table[static_cast<size_t>(i)];
    if (segLen <= 0) return static_cast<float>(i) / static_cast<float>(segs);
    // Newton on the arc length, kept inside a bisection bracket.
    float u = local / segLen, lo = 0, hi = 1;
    for (int k = 0; k < 30; ++k) {
        // Arc length grows with u, so the sign of f tells which side of the root u is on and which
        // end of the bracket to pull in.
        const float f = SegmentArc(i, 0, u) - local;
        if (std::fabs(f) < 1e-6f) break;
        if (f > 0)
            hi = u;
        else
            lo = u;
        const float speed = SegmentSpeed(i, u);
        float next = speed > 1e-9f ? u - f / speed : -1.0f;
        // Also catches the -1 set for a near-zero speed, where Newton's step is useless, and falls
        // back to halving the bracket.
        if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
        if (hi - lo < 1e-7f) break;
        u = next;
    }
    return (static_cast<float>(i) + u) / static_cast<float>(segs);
}

// Measures the stretch between the two t values inside 0 to 1. On a closed curve, 0.9 to 0.1 does
// not take the short way over the seam.
float BezierCurve::GetLength(float fromT, float toT) const {
    return std::fabs(ArcFromStart(toT) - ArcFromStart(fromT));
}

// Adds up straight chords, so the result does not exceed the true length apart from rounding; more
// samples bring it closer.
float BezierCurve::GetLengthApproximately(float fromT, float toT, int samples) const {
    samples = std::max(1, samples);
    float a = std::min(fromT, toT), b = std::max(fromT, toT);
    Vector3 prev = GetPoint(a);
    float sum = 0;
    for (int i = 1; i <= samples; ++i) {
        Vector3 p = GetPoint(a + (b - a) * static_cast<float>(i) / static_cast<float>(samples));
        sum += Vector3::Distance(prev, p);
        prev = p;
    }
    return sum;
}

Vector3 BezierCurve::FindNearestPointTo(Vector3 point, float& t, float resolution, int refinement) const {
    t = 0;
    if (SegmentCount() == 0) return GetPoint(0);
    // At least four samples per segment, so a low resolution on a long spline does not step over
    // whole segments.
    const int n = std::max({static_cast<int>(resolution), 4 * SegmentCount(), 2});
    float best = 0, bestD = Mathf::Infinity;
    for (int i = 0; i <= n; ++i) {
        float ti = static_cast<float>(i) / static_cast<float>(n);
        float d = (GetPoint(ti) - point).sqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = ti;
        }
    }
    float window = 1.0f / static_cast<float>(n);
    for (int r = 0; r < refinement; ++r) {
        const float centre = best;
        // Nine samples span one window to each side of the centre. With n 100 the first pass steps
        // by 0.0025, and that step becomes the next window. The centre stays fixed during a pass
        // while best moves.
        for (int k = -4; k <= 4; ++k) {
            float ti = centre + window * static_cast<float>(k) / 4.0f;
            // Wrapping lets the search cross the seam of a closed curve; on an open one it stops
            // at the ends.
            ti = _closed ? Mathf::Repeat(ti, 1.0f) : Mathf::Clamp01(ti);
            float d = (GetPoint(ti) - point).sqrMagnitude();
            if (d < bestD) {
                bestD = d;
                best = ti;
            }
        }
        window *= 0.25f;
    }
    t = best;
    return GetPoint(best);
}

Vector3 BezierCurve::MoveAlongSpline(float& t, float deltaDistance, int accuracy) const {
    if (SegmentCount() == 0) return GetPoint(t);
    const float length = Length();
    if (length <= 0) return GetPoint(t);
    // Works in distance, not t, so equal moves cover equal lengths whatever the segment sizes. On
    // a closed curve of length 10, moving 3 from 9 lands at 2, and moving -3 from 1 lands at 8.
    float s = ArcFromStart(t) + deltaDistance;
    if (_closed)
        s = Mathf::Repeat(s, length);
    else
        s = Mathf::Clamp(s, 0.0f, length);
    (void)accuracy;  // the arc-length inversion converges to 1e-6 m whatever is asked
    t = TAtArc(s);
    return GetPoint(t);
}

// Four points lie at thirds when open and at quarters when closed. Indices out of range are
// clamped to 0 or 1.
float BezierCurve::PointT(int index) const {
    const int segs = SegmentCount();
    if (segs == 0) return 0;
    return Mathf::Clamp01(static_cast<float>(index) / static_cast<float>(segs));
}

// ---- BezierPoint

BezierSpline* BezierPoint::spline() const {
    SceneObject* parent = gameObject()->ParentObject();
    return parent ? parent->GetComponent<BezierSpline>() : nullptr;
}

// Position among the siblings that carry a BezierPoint, so other children are not counted; -1 when
// the parent has no spline.
int BezierPoint::index() const {
    BezierSpline* s = spline();
    if (!s) return -1;
    auto points = s->Points();
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i] == this) return static_cast<int>(i);
    return -1;
}

float BezierPoint::NormalizedT() const {
    BezierSpline* s = spline();
    int i = index();
    if (!s || i < 0) return 0;
    const int n = s->Count();
    // Same rule as BezierCurve::SegmentCount, applied to the live points; the two must stay in
    // step.
    const int segs = n < 2 ? 0 : (s->loop ? n : n - 1);
    return segs == 0 ? 0.0f : Mathf::Clamp01(static_cast<float>(i) / static_cast<float>(segs));
}

Vector3 BezierPoint::position() const { return transform()->position(); }
void BezierPoint::SetPosition(Vector3 world) { transform()->SetPosition(world); }
Vector3 BezierPoint::leftHandlePosition() const { return transform()->TransformPoint(_left); }
Vector3 BezierPoint::rightHandlePosition() const { return transform()->TransformPoint(_right); }

// Mirrored copies the handle to the opposite side. Aligned turns the other handle opposite but
// keeps its length: left (-2, 0, 0) with a right handle of length 1 gives right (1, 0, 0). A zero
// left handle has no direction, so Aligned then leaves the right one alone.
void BezierPoint::SetLeftHandlePosition(Vector3 world) {
    _left = transform()->InverseTransformPoint(world);
    if (handleMode == HandleMode::Mirrored)
        _right = -_left;
    else if (handleMode == HandleMode::Aligned && _left.sqrMagnitude() > 0)
        _right = -_left.normalized() * _right.magnitude();
}

// The same rule from the other side. In Aligned mode the handle set last decides the direction of
// both.
void BezierPoint::SetRightHandlePosition(Vector3 world) {
    _right = transform()->InverseTransformPoint(world);
    if (handleMode == HandleMode::Mirrored)
        _left = -_right;
    else if (handleMode == HandleMode::Aligned && _right.sqrMagnitude() > 0)
        _left = -_right.normalized() * _left.magnitude();
}

// ---- BezierSpline

std::vector<BezierPoint*> BezierSpline::Points() const {
    std::vector<BezierPoint*> out;
    for (Transform* child : transform()->children())
        if (auto* p = child->gameObject()->GetComponent<BezierPoint>()) out.push_back(p);
    return out;
}

int BezierSpline::Count() const { return static_cast<int>(Points().size()); }

BezierPoint* BezierSpline::At(int index) const {
    auto points = Points();
    return index >= 0 && index < static_cast<int>(points.size()) ? points[static_cast<size_t>(index)] : nullptr;
}

BezierPoint* BezierSpline::AddPoint(Vector3 worldPosition, int index) {
    auto* o = SceneObject::Create("Point", transform());
    o->transform()->SetPosition(worldPosition);
    auto* p = o->AddComponent<BezierPoint>();
    // A handle at the point's own position is zero in local space, replacing the default one-unit
    // handles.
    p->SetRightHandlePosition(worldPosition);  // no handle until set
    p->SetLeftHandlePosition(worldPosition);
    if (index >= 0) o->transform()->SetSiblingIndex(index);
    return p;
}

void BezierSpline::AutoConstructSpline() {
    auto points = Points();
    const int n = static_cast<int>(points.size());
    if (n < 2) return;
    for (int i = 0; i < n; ++i) {
        Vector3 p = points[static_cast<size_t>(i)]->position();
        Vector3 prev = (i > 0 || loop) ? points[static_cast<size_t>((i - 1 + n) % n)]->position() : p;
        Vector3 next = (i < n - 1 || loop) ? points[static_cast<size_t>((i + 1) % n)]->position() : p;
        // Inner points take half the span between both neighbours; an open end has only one gap,
        // taken whole. For points at x 0, 3 and 9 the middle tangent is 4.5, putting its handles
        // at 1.5 and 4.5, and the first point's right handle lands at 1.
        Vector3 tangent = (next - prev) * ((i > 0 && i < n - 1) || loop ? 0.5f : 1.0f);
        BezierPoint* bp = points[static_cast<size_t>(i)];
        auto mode = bp->handleMode;
        // Free for these two writes, so setting the left handle cannot rewrite the right one. The
        // point's own mode is restored afterwards.
        bp->handleMode = BezierPoint::HandleMode::Free;
        bp->SetRightHandlePosition(p + tangent / 3.0f);
        bp->SetLeftHandlePosition(p - tangent / 3.0f);
        bp->handleMode = mode;
    }
}

const BezierCurve& BezierSpline::Curve() const {
    // One pass over the points: each node is compared with the kept one and written over it when it moved.
    auto& nodes = _curve._nodes;
    bool changed = _curve._closed != loop;
    size_t count = 0;
    for (Transform* child : transform()->children()) {
        auto* p = child->gameObject()->GetComponent<BezierPoint>();
        if (!p) continue;
        const BezierCurve::Node node{p->position(), p->leftHandlePosition(), p->rightHandlePosition(), p->transform()->up()};
        if (count == nodes.size()) {
            nodes.push_back(node);
            changed = true;
        } else {
            BezierCurve::Node& kept = nodes[count];
            if (!Same(kept.position, node.position) || !Same(kept.left, node.left) || !Same(kept.right, node.right) ||
                !Same(kept.up, node.up)) {
                kept = node;
                changed = true;
            }
        }
        ++count;
    }
    // Points were removed: the nodes past the last live one are dropped.
    if (count != nodes.size()) {
        nodes.resize(count);
        changed = true;
    }
    if (changed) {
        // Must precede BuildTable, which counts segments from this flag.
        _curve._closed = loop;
        _curve.BuildTable();
    }
    return _curve;
}

// ---- BezierWalker

void BezierWalker::SetNormalizedT(float t) {
    _t = Mathf::Clamp01(t);
    _done = false;
    if (BezierSpline* s = spline) transform()->SetPosition(s->GetPoint(_t));
}

void BezierWalker::Update() {
    BezierSpline* s = spline;
    if (!s || (_done && travelMode == TravelMode::Once)) return;
    const BezierCurve& curve = s->Curve();
    if (curve.SegmentCount() == 0) return;
    const float delta = speed * Time::deltaTime() * (movingForward ? 1.0f : -1.0f);
    const float before = _t;
    curve.MoveAlongSpline(_t, delta);
    bool completed = false;
    // Without movement nothing can complete; otherwise a walker halted at the end of an open
    // spline would raise the event on each update.
    if (delta != 0) {
        // A closed curve has no end, so a lap shows as t jumping against the direction of travel,
        // such as 0.98 to 0.03 going forward. On an open one TAtArc returns exactly 1 or 0 at the
        // ends, so these comparisons are met.
        const bool reachedEnd = curve.closed() ? (movingForward ? _t < before : _t > before)
                                               : (movingForward ? _t >= 1.0f : _t <= 0.0f);
        if (reachedEnd) {
            completed = true;
            const float endT = movingForward ? 1.0f : 0.0f;
            switch (travelMode) {
                case TravelMode::Once:
                    _t = endT;
                    _done = true;
                    break;
                case TravelMode::Loop:
                    // An open spline restarts at its opposite end, dropping any distance left
                    // over; a closed one keeps its wrapped t.
                    if (!curve.closed()) _t = 1.0f - endT;
                    break;
                case TravelMode::PingPong:
                    // Undoes the wrap, so the walker turns round exactly at the seam.
                    if (curve.closed()) _t = endT;
                    movingForward = !movingForward;
                    break;
            }
        }
    }
    transform()->SetPosition(curve.GetPoint(_t));
    if (lookForward) {
        // Uses the direction after any ping-pong turn, so the object already faces back in the
        // update that reaches the end.
        Vector3 forward = curve.GetTangent(_t) * (movingForward ? 1.0f : -1.0f);
        transform()->SetRotation(Quaternion::LookRotation(forward, curve.GetNormal(_t)));
    }
    // Raised last, so listeners see the final position and t, and a SetNormalizedT call from one
    // of them is not overwritten by this update.
    if (completed) onPathCompleted.Invoke();
}
